#pragma once
// Writes FNT fonts (version 2.0 or 3.0, raster or vector) and the NE
// container that makes a set of them a .FON file. Used by the build tool
// that makes our font files, and by the tests.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/fon_face.h"

namespace vm {

struct FontDesign {
    struct Glyph {
        int width = 0;                     // advance: pixels, or design units (vector)
        std::vector<std::uint8_t> pixels;  // raster: width x height, row after row, 1 = ink
        std::vector<PenMove> moves;        // vector: from the cell's top-left corner
    };
    std::string face;                // face name
    std::string copyright;           // up to 60 bytes are kept
    int version = 0x200;             // 0x200 or 0x300
    bool vector = false;
    bool fixed_pitch = false;        // every glyph must then be equally wide
    int height = 0;                  // cell height: pixels, or design units (vector)
    int ascent = 0;                  // from the cell top to the baseline
    int internal_leading = 0;
    int points = 0;
    int weight = 400;                // 700 = bold
    int charset = 0;                 // 0 = ANSI
    int family = 0;                  // high nibble of the pitch-and-family byte
    int avg_width = 0;               // 0: the mean advance of the ASCII glyphs
    int first_char = 32;
    int default_char = '?';          // absolute codes
    int break_char = ' ';
    std::vector<Glyph> glyphs;       // first_char onwards
};

// The FNT bytes of one font. Throws std::invalid_argument when the design
// does not fit the format (a 2.0 font over 64 KB, a glyph of the wrong size).
std::vector<std::uint8_t> write_fnt(const FontDesign& design);

// A .FON file holding those FNT fonts as FONT resources, with the font
// directory resource, a module name and a description line.
std::vector<std::uint8_t> write_fon(const std::vector<std::vector<std::uint8_t>>& fonts, const std::string& module,
                                    const std::string& description);

}  // namespace vm
