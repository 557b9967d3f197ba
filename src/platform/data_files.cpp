/*
 * Locates the game's data folder and builds paths inside it. Candidate folders are normalised and
 * deduplicated. first_data_folder picks the first one holding ships.dat, and set_data_folder
 * stores the chosen folder for data_path to join names onto. Until a folder is set, names are used
 * as given.
 */
#include "platform/data_files.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

// The data folder of the install prefix, set by the build.
#ifndef VELMORAN_INSTALLED_DATA
#define VELMORAN_INSTALLED_DATA ""
#endif

namespace vm {

namespace fs = std::filesystem;

namespace {

std::string folder;

}  // namespace

std::vector<std::string> data_folder_candidates(const std::string& program) {
    std::vector<std::string> found;
    auto add = [&](const fs::path& p) {
        if (p.empty()) return;
        std::error_code error;
        // weakly_canonical resolves the parts that exist and keeps the rest. On error the path is
        // kept as given, so the candidate still counts.
        const fs::path absolute = fs::weakly_canonical(p, error);
        const std::string s = (error ? p : absolute).string();
        if (std::find(found.begin(), found.end(), s) == found.end()) found.push_back(s);
    };
    if (!program.empty()) {
        const fs::path dir = fs::path(program).parent_path();
        add(dir);
        add(dir / ".." / "share" / "velmoran");
    }
    add(VELMORAN_INSTALLED_DATA);
    std::error_code error;
    // On error, current_path gives an empty path, which add skips.
    add(fs::current_path(error));
    return found;
}

std::string first_data_folder(const std::vector<std::string>& candidates) {
    for (const std::string& c : candidates) {
        std::error_code error;
        // With the error_code overload, an unreadable candidate is skipped instead of throwing.
        if (fs::is_regular_file(fs::path(c) / "ships.dat", error)) return c;
    }
    return "";
}

const std::string& data_folder() { return folder; }
void set_data_folder(std::string f) { folder = std::move(f); }

std::string data_path(std::string_view name) {
    if (folder.empty()) return std::string(name);
    return (fs::path(folder) / name).string();
}

}  // namespace vm
