#pragma once
// Writes the screen (or any palette-index picture) as a PNG in the
// 16-colour VGA palette.
#include <cstdint>
#include <string>

namespace vm {

// Returns an empty string on success, else what went wrong.
std::string write_palette_png(const std::string& path, const std::uint8_t* indices, int width, int height);
std::string write_screen_png(const std::string& path);

}  // namespace vm
