#pragma once
// Helpers for tests: running the real binary headless in a scratch
// directory, and reading back its JSON state and PNG screenshots.
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace vt {

namespace fs = std::filesystem;

// A fresh directory for one test, removed afterwards. By default it holds
// links to every data file the build made, as the game directory does.
struct ScratchDir {
    explicit ScratchDir(bool with_game_data = true);
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    fs::path path;
    fs::path file(const std::string& name) const { return path / name; }
    void write(const std::string& name, const std::string& contents) const;
    void remove(const std::string& name) const;
};

struct RunResult {
    int status = -1;  // exit status, or -1 if it did not exit normally
    std::string out;  // standard output
    std::string err;  // standard error
};

// Runs `velmoran --headless --script <script> --data <dir> [args...]`
// inside dir: the game reads the pictures and fonts the scratch directory
// holds (the build's, unless a test changed them).
RunResult run_headless(const ScratchDir& dir, const std::string& script, const std::vector<std::string>& args = {});

// Runs `program args...` inside dir with no display (DISPLAY and
// WAYLAND_DISPLAY unset) and no input.
RunResult run_program(const ScratchDir& dir, const std::string& program, const std::vector<std::string>& args);
// The same with the game built here.
inline RunResult run_game(const ScratchDir& dir, const std::vector<std::string>& args) {
    return run_program(dir, VELMORAN_BINARY, args);
}

nlohmann::json read_json(const fs::path& path);

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> indices;  // palette index per pixel, row after row
    int at(int x, int y) const { return indices[static_cast<std::size_t>(y) * width + x]; }
};
// Reads a palette PNG as written by the game's screenshot command.
Picture read_png(const fs::path& path);

// The farewell the game prints on standard output when it ends.
extern const char* const kFarewell;

}  // namespace vt
