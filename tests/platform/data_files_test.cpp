// Where the game finds its pictures and fonts: beside the program, then in
// the installed data folder beside it (PREFIX/share/velmoran), then in the
// current folder; --data overrides; nowhere stops it at once, saying where
// it looked. Driven through a copy of the program in a scratch tree, so
// the build's own data beside the real program does not count.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/data_files.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

TEST(DataFolders, CandidatesInOrderWithoutRepeats) {
    vt::ScratchDir dir(false);
    fs::create_directories(dir.file("bin"));
    const std::string program = (dir.path / "bin" / "velmoran").string();
    const auto here = fs::current_path();
    const auto elsewhere = vm::data_folder_candidates(program);
    fs::current_path(dir.file("bin"));
    const auto inside = vm::data_folder_candidates(program);
    fs::current_path(here);

    // Beside the program, the installed folder beside it (.. resolved), the
    // build's install prefix, the current folder.
    ASSERT_EQ(elsewhere.size(), 4u);
    EXPECT_EQ(elsewhere[0], (dir.path / "bin").string());
    EXPECT_EQ(elsewhere[1], (dir.path / "share" / "velmoran").string());
    EXPECT_EQ(elsewhere[3], here.string());
    EXPECT_EQ(inside, std::vector<std::string>(elsewhere.begin(), elsewhere.begin() + 3))
        << "started in its own folder, that folder counts once";
    EXPECT_EQ(vm::data_folder_candidates("").back(), here.string()) << "no program known: still the current folder";
}

// A copy of the program at ROOT/bin/velmoran, run from ROOT/play.
struct CopiedProgram {
    vt::ScratchDir root{false};
    fs::path bin = root.path / "bin", share = root.path / "share" / "velmoran", cwd = root.path / "play";
    CopiedProgram() {
        for (const auto& d : {bin, share, cwd}) fs::create_directories(d);
        fs::copy_file(VELMORAN_BINARY, bin / "velmoran");
    }
    // Links the build's data files into `folder`.
    static void add_data(const fs::path& folder) {
        for (const auto& entry : fs::directory_iterator(VELMORAN_GAME_DIR)) {
            const auto ext = entry.path().extension();
            if (ext == ".dat" || ext == ".FON") fs::create_symlink(entry.path(), folder / entry.path().filename());
        }
    }
    // A ships.dat far too short to play with.
    static void add_broken(const fs::path& folder) { std::ofstream(folder / "ships.dat") << std::string(100, 'x'); }
    vt::RunResult run(const std::vector<std::string>& extra = {}) const {
        std::ofstream(cwd / "script.txt") << "wait\nkey p\nframes 1\nstate s.json\n";
        std::vector<std::string> args = {"--headless", "--script", "script.txt"};
        args.insert(args.end(), extra.begin(), extra.end());
        vt::RunResult result;
        const std::string command = "cd '" + cwd.string() + "' && '" + (bin / "velmoran").string() + "'";
        std::string line = command;
        for (const auto& a : args) line += " '" + a + "'";
        line += " >out.txt 2>err.txt </dev/null";
        const int raw = std::system(line.c_str());
        result.status = (raw != -1 && WIFEXITED(raw)) ? WEXITSTATUS(raw) : -1;
        std::stringstream out, err;
        out << std::ifstream(cwd / "out.txt").rdbuf();
        err << std::ifstream(cwd / "err.txt").rdbuf();
        result.out = out.str();
        result.err = err.str();
        return result;
    }
};

TEST(DataFolders, TheFirstFolderHoldingTheDataIsUsed) {
    // Each folder holds the data, a ships.dat too short to play with (which
    // stops the game if that folder is chosen), or nothing.
    enum Holds { nothing, data, broken };
    struct Case {
        const char* name;
        Holds beside, installed, current;
    };
    const Case cases[] = {
        {"beside the program, before the current folder", data, nothing, broken},
        {"beside the program, before the installed folder", data, broken, nothing},
        {"the installed folder, before the current folder", nothing, data, broken},
        {"the current folder, last", nothing, nothing, data},
    };
    for (const Case& c : cases) {
        CopiedProgram p;
        for (const auto& [holds, folder] : {std::pair{c.beside, p.bin}, std::pair{c.installed, p.share},
                                            std::pair{c.current, p.cwd}}) {
            if (holds == data) CopiedProgram::add_data(folder);
            if (holds == broken) CopiedProgram::add_broken(folder);
        }
        const auto run = p.run();
        EXPECT_EQ(run.status, 0) << c.name << "\n" << run.err;
        EXPECT_EQ(run.err, "") << c.name;
        EXPECT_TRUE(fs::exists(p.cwd / "s.json")) << c.name << ": what the script writes lands in the current folder";
    }
}

TEST(DataFolders, DataOptionOverridesAndNowhereSaysWhereItLooked) {
    CopiedProgram p;
    CopiedProgram::add_data(p.bin);
    vt::ScratchDir other(false);
    CopiedProgram::add_broken(other.path);
    auto run = p.run({"--data", other.path.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("picture file " + (other.path / "ships.dat").string() + ": too short"), std::string::npos)
        << run.err;

    run = p.run({"--data", (other.path / "nothing").string()});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("--data: "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("is not a folder"), std::string::npos) << run.err;

    // With no data anywhere (this assumes the game is not installed under
    // the build's own install prefix), it stops before anything runs.
    CopiedProgram bare;
    run = bare.run();
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "") << "no title, no farewell";
    for (const fs::path& looked : {bare.bin, bare.share, bare.cwd})
        EXPECT_NE(run.err.find(looked.string()), std::string::npos) << looked << " in " << run.err;
    EXPECT_NE(run.err.find("--data DIR"), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

}  // namespace
