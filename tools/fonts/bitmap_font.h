#pragma once
// Our raster fonts, rendered through FreeType from free outline or bitmap
// fonts into FNT glyphs for the characters 32..255 (Windows ANSI).
#include <string>

#include "platform/fon_write.h"

namespace vm {

struct BitmapSource {
    std::string path;        // a font FreeType opens
    int cell_height = 0;     // pixels
    int fixed_width = 0;     // pixels; 0 for a proportional font
    bool strike = false;     // a bitmap font used at its own size
};

// Outline fonts are scaled so that their ascender and descender fill the
// cell, rendered in one bit per pixel with the font's hinting. Throws
// std::runtime_error when FreeType cannot open or render the font.
FontDesign bitmap_design(const BitmapSource& source);

}  // namespace vm
