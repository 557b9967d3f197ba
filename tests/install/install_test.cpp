// The installed game: `cmake --install` into a scratch prefix gives the
// program, its window module, its data, the menu entry, the icons and the
// manual page, and the installed program plays headless from another
// folder exactly as the build's does; CPack's .deb holds the same tree
// under /usr.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <fstream>
#include <set>
#include <sstream>

#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

// Runs a shell command; its exit status and standard output.
std::pair<int, std::string> sh(const std::string& command) {
    std::string out;
    FILE* f = popen(command.c_str(), "r");
    if (!f) return {-1, ""};
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
    const int raw = pclose(f);
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, out};
}

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

std::vector<int> icon_sizes() {
    std::vector<int> sizes;
    std::istringstream in(VELMORAN_ICON_SIZES);
    for (std::string s; std::getline(in, s, ',');) sizes.push_back(std::stoi(s));
    return sizes;
}

// Width and height from a PNG's header.
std::pair<int, int> png_size(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    unsigned char h[24] = {};
    in.read(reinterpret_cast<char*>(h), sizeof h);
    auto word = [&](int at) { return h[at] << 24 | h[at + 1] << 16 | h[at + 2] << 8 | h[at + 3]; };
    return {word(16), word(20)};
}

// The files an installed tree holds, relative to its prefix.
std::vector<std::string> installed_files() {
    std::vector<std::string> files = {
        "bin/velmoran", "lib/velmoran/velmoran_window.so",
        "share/velmoran/ships.dat", "share/velmoran/tbh.dat", "share/velmoran/fbh.dat",
        "share/velmoran/tfh.dat", "share/velmoran/ffh.dat", "share/velmoran/VMSTROKE.FON",
        "share/velmoran/VMSANS.FON", "share/velmoran/VMMONO.FON", "share/velmoran/VMSMALL.FON",
        "share/applications/velmoran.desktop", "share/man/man6/velmoran.6.gz", "share/doc/velmoran/README.md"};
    for (const int s : icon_sizes())
        files.push_back("share/icons/hicolor/" + std::to_string(s) + "x" + std::to_string(s) + "/apps/velmoran.png");
    return files;
}

const char* const kScript = "wait\nkey p\nframes 5\nkey d\nkey f11\nframes 3\nstate s.json\nscreenshot s.png\n";

TEST(InstalledGame, PlaysHeadlessFromAnotherFolderWithEverythingInPlace) {
    vt::ScratchDir prefix(false), elsewhere(false);
    const auto [status, log] = sh(VELMORAN_CMAKE " --install " VELMORAN_BUILD_DIR " --prefix " + quoted(prefix.path) +
                                  " 2>&1");
    ASSERT_EQ(status, 0) << log;
    for (const auto& f : installed_files()) EXPECT_TRUE(fs::is_regular_file(prefix.path / f)) << f;
    for (const int s : icon_sizes()) {
        const auto icon = prefix.path / ("share/icons/hicolor/" + std::to_string(s) + "x" + std::to_string(s) +
                                         "/apps/velmoran.png");
        EXPECT_EQ(png_size(icon), std::pair(s, s)) << icon;
    }

    // The installed program, started in a folder with no data, plays as
    // the build's program does: the same state, the same screen.
    std::ofstream(elsewhere.file("script.txt")) << kScript;
    const auto run = sh("cd " + quoted(elsewhere.path) + " && " + quoted(prefix.path / "bin/velmoran") +
                        " --headless --script script.txt --seed 5 2>&1 >/dev/null");
    ASSERT_EQ(run.first, 0) << run.second;
    EXPECT_EQ(run.second, "") << "nothing said on standard error";
    vt::ScratchDir reference;
    ASSERT_EQ(vt::run_headless(reference, kScript, {"--seed", "5"}).status, 0);
    const auto state = vt::read_json(elsewhere.file("s.json"));
    EXPECT_EQ(state["players"][0]["ammo_left"], 49);
    EXPECT_EQ(state["players"][1]["ammo_left"], 49);
    EXPECT_EQ(state, vt::read_json(reference.file("s.json")));
    const auto shown = vt::read_png(elsewhere.file("s.png")), want = vt::read_png(reference.file("s.png"));
    EXPECT_TRUE(shown.indices == want.indices) << "the installed fonts and pictures draw the same screen";

    // Its window module is found: without a display it says so (the
    // module's own check), not that the module is missing.
    const auto window = sh("cd " + quoted(elsewhere.path) + " && env -u DISPLAY -u WAYLAND_DISPLAY ASAN_OPTIONS=detect_leaks=0 " +
                           quoted(prefix.path / "bin/velmoran") + " 2>&1 </dev/null");
    EXPECT_EQ(window.first, 1) << window.second;
    EXPECT_NE(window.second.find("--headless"), std::string::npos) << window.second;
    EXPECT_EQ(window.second.find("module"), std::string::npos) << window.second;

    // The menu entry is valid and names the program and the icon; the
    // manual page is --help's.
    const auto valid = sh("desktop-file-validate " + quoted(prefix.path / "share/applications/velmoran.desktop") + " 2>&1");
    EXPECT_EQ(valid.first, 0) << "desktop-file-validate (package desktop-file-utils): " << valid.second;
    EXPECT_EQ(valid.second, "");
    std::stringstream entry;
    entry << std::ifstream(prefix.path / "share/applications/velmoran.desktop").rdbuf();
    EXPECT_NE(entry.str().find("\nExec=velmoran\n"), std::string::npos) << entry.str();
    EXPECT_NE(entry.str().find("\nIcon=velmoran\n"), std::string::npos) << entry.str();
    const auto man = sh("gzip -dc " + quoted(prefix.path / "share/man/man6/velmoran.6.gz"));
    ASSERT_EQ(man.first, 0);
    EXPECT_NE(man.second.find(".TH VELMORAN \"6\""), std::string::npos) << man.second.substr(0, 400);
    EXPECT_NE(man.second.find(".SH SYNOPSIS\n.B velmoran\n"), std::string::npos) << man.second.substr(0, 600);
    for (const char* option : {"\\-\\-keys", "\\-\\-data", "\\-\\-headless", "\\-\\-version"})
        EXPECT_NE(man.second.find(option), std::string::npos) << option;
}

TEST(DebPackage, HoldsTheInstalledTreeUnderUsrAndNamesItsLibraries) {
    vt::ScratchDir out(false);
    const auto [status, log] = sh("cd " VELMORAN_BUILD_DIR " && " VELMORAN_CPACK " -G DEB -B " + quoted(out.path) +
                                  " 2>&1");
    ASSERT_EQ(status, 0) << log;
    const fs::path deb = out.path / ("velmoran_" VELMORAN_VERSION_STRING "_amd64.deb");
    ASSERT_TRUE(fs::exists(deb)) << log;

    const auto listing = sh("dpkg-deb -c " + quoted(deb));
    ASSERT_EQ(listing.first, 0);
    std::set<std::string> listed;
    std::istringstream lines(listing.second);
    for (std::string line; std::getline(lines, line);) {
        const auto at = line.find(" ./");
        if (at != std::string::npos && line.back() != '/') listed.insert(line.substr(at + 3));
    }
    for (const auto& f : installed_files()) EXPECT_TRUE(listed.count("usr/" + f)) << "usr/" << f;
    EXPECT_EQ(listed.size(), installed_files().size()) << listing.second;

    const auto fields = sh("dpkg-deb -f " + quoted(deb) + " Package Version Section Depends");
    EXPECT_NE(fields.second.find("Package: velmoran\n"), std::string::npos) << fields.second;
    EXPECT_NE(fields.second.find("Version: " VELMORAN_VERSION_STRING "\n"), std::string::npos) << fields.second;
    EXPECT_NE(fields.second.find("Section: games\n"), std::string::npos) << fields.second;
    for (const char* library : {"libsdl2-2.0-0", "libpng16-16", "libc6"})
        EXPECT_NE(fields.second.find(library), std::string::npos) << library << " in " << fields.second;
}

}  // namespace
