#pragma once
// Our stroke font from a Hershey font in James Hurt's .jhf format.
#include <string>
#include <utility>
#include <vector>

#include "platform/fon_write.h"

namespace vm {

// Reads a .jhf file whose glyphs run from the space upwards, one record
// each, and lays them out in a cell `cell_height` design units high
// (Hershey's -16..16 band). Every stroke is drawn once at each of the pen
// offsets (in design units), so that a large rendering fills in solid.
// Throws std::runtime_error when the file cannot be read.
FontDesign hershey_design(const std::string& path, int cell_height, const std::vector<std::pair<int, int>>& pen);

// The pen our stroke font is traced with: 4 units across, 3 down, so the
// strokes of the 100-pixel title close up into solid letters.
std::vector<std::pair<int, int>> solid_pen();

}  // namespace vm
