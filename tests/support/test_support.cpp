/*
 * Gives tests a private scratch directory, runs the game or another program inside it, and reads
 * back the files left there. ScratchDir makes a uniquely named temporary directory and removes it
 * on destruction; by default it links in the game directory's files. run_headless and run_program
 * both send the child's output to stdout.txt and stderr.txt in that directory and read them back,
 * so a directory should serve one run at a time. read_png turns a screenshot into palette indices
 * so pictures can be compared exactly.
 */
#include "support/test_support.h"

#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace vt {

const char* const kFarewell =
    "\n\n\n     \x1b[1;33mThank you for playing. . .\n\n     \x1b[1;34m     VELMORAN\n\n\x1b[0m";

ScratchDir::ScratchDir(bool with_game_data) {
    std::random_device rd;
    // The process id plus a random number keeps the names of concurrent test processes, and of
    // several directories in one process, apart.
    path = fs::temp_directory_path() / ("velmoran-test-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    fs::create_directories(path);
    if (!with_game_data) return;
    for (const auto& entry : fs::directory_iterator(VELMORAN_GAME_DIR)) {
        // The entry named velmoran is not linked; every other file in the game directory is.
        if (entry.path().filename() == "velmoran") continue;
        fs::create_symlink(entry.path(), path / entry.path().filename());
    }
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of a destructor.
    fs::remove_all(path, ec);
}

void ScratchDir::write(const std::string& name, const std::string& contents) const {
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before any later run reads it.
    std::ofstream(path / name, std::ios::binary) << contents;
}

void ScratchDir::remove(const std::string& name) const { fs::remove(path / name); }

namespace {
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
}  // namespace

RunResult run_headless(const ScratchDir& dir, const std::string& script, const std::vector<std::string>& args) {
    dir.write("script.txt", script);
    // Running from inside the directory lets the relative script name and the output redirections
    // below resolve there.
    std::string command = "cd '" + dir.path.string() + "' && '" VELMORAN_BINARY "' --headless --script script.txt" +
                          " --data '" + dir.path.string() + "'";
    for (const auto& a : args) command += " '" + a + "'";
    command += " >stdout.txt 2>stderr.txt </dev/null";
    const int raw = std::system(command.c_str());
    RunResult result;
    // std::system returns -1 when no shell could be started; a child ended by a signal also gives
    // -1 here.
    result.status = (raw != -1 && WIFEXITED(raw)) ? WEXITSTATUS(raw) : -1;
    result.out = slurp(dir.file("stdout.txt"));
    result.err = slurp(dir.file("stderr.txt"));
    return result;
}

namespace {
// `text` inside single quotes for the shell.
std::string shell_quoted(const std::string& text) {
    std::string out = "'";
    // Each single quote becomes '\'' (close the quote, an escaped quote, reopen it), so it's
    // becomes 'it'\''s'.
    for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}
}  // namespace

RunResult run_program(const ScratchDir& dir, const std::string& program, const std::vector<std::string>& args) {
    // Unsetting both display variables means the child cannot reach an X or Wayland display.
    std::string command = "cd " + shell_quoted(dir.path.string()) + " && env -u DISPLAY -u WAYLAND_DISPLAY " +
                          shell_quoted(program);
    for (const auto& a : args) command += " " + shell_quoted(a);
    command += " >stdout.txt 2>stderr.txt </dev/null";
    const int raw = std::system(command.c_str());
    RunResult result;
    result.status = (raw != -1 && WIFEXITED(raw)) ? WEXITSTATUS(raw) : -1;
    result.out = slurp(dir.file("stdout.txt"));
    result.err = slurp(dir.file("stderr.txt"));
    return result;
}

nlohmann::json read_json(const fs::path& path) { return nlohmann::json::parse(slurp(path)); }

Picture read_png(const fs::path& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) throw std::runtime_error("cannot read " + path.string());
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr))
        throw std::runtime_error("cannot decode " + path.string());
    static const std::array<std::uint32_t, 16> palette = {
        0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
        0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    Picture picture;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.indices.resize(static_cast<std::size_t>(picture.width) * picture.height);
    for (std::size_t i = 0; i < picture.indices.size(); ++i) {
        // Each pixel is three bytes, packed into 0xRRGGBB: bytes AA 55 00 give 0xAA5500, which is
        // palette index 6.
        const std::uint32_t c = (rgb[3 * i] << 16) | (rgb[3 * i + 1] << 8) | rgb[3 * i + 2];
        int index = -1;
        for (int k = 0; k < 16; ++k)
            if (palette[k] == c) index = k;
        // A single pixel outside the sixteen colours rejects the whole file instead of guessing
        // the nearest colour.
        if (index < 0) throw std::runtime_error("colour outside the palette in " + path.string());
        picture.indices[i] = static_cast<std::uint8_t>(index);
    }
    return picture;
}

}  // namespace vt
