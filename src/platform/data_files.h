#pragma once
// Where the game's data files (pictures *.dat, fonts *.FON) are read from:
// one folder for the whole run, chosen at start-up, so the game plays the
// same wherever it is started from.
#include <string>
#include <string_view>
#include <vector>

namespace vm {

// The folders that may hold the data, in the order they are tried: the
// running program's own folder (a build), the installed data folder beside
// it (PREFIX/share/velmoran for PREFIX/bin/velmoran, so an installed tree
// can move), the data folder of the install prefix the game was built
// for, and the current folder. `program` is the running program's path
// ("" when unknown); duplicates are left out.
std::vector<std::string> data_folder_candidates(const std::string& program);

// The first of `candidates` that holds ships.dat, or "" when none does.
std::string first_data_folder(const std::vector<std::string>& candidates);

// The folder data files are read from ("" until set: the current folder).
const std::string& data_folder();
void set_data_folder(std::string folder);

// `name` inside the data folder.
std::string data_path(std::string_view name);

}  // namespace vm
