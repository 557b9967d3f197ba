#pragma once
// Choosing a font for a request of option letters (t'name', hN, wN, f, p,
// v, r, b; any case, other letters ignored). The rule:
//
//  - type (v/r), pitch (f/p) and name (t'...', ignoring case) filter;
//  - a vector font scales to any height and width, so it always fits;
//    a raster font fits when its height is the one asked for, and its
//    average width too when a width is asked for;
//  - among the filtered fonts: the first raster font that fits, else the
//    first vector font, else with `b` the raster font of the nearest
//    height, then the nearest width;
//  - a request that finds nothing that way takes the same choice over
//    every registered font, with best fit;
//  - with no fonts at all, the built-in 8 x 16 text glyphs.
//
// "First" is registration order: files by name, fonts in file order.
#include <string>
#include <vector>

#include "platform/fon_face.h"

namespace vm {

struct FontRequest {
    std::string name;
    bool has_name = false;
    int height = 0;    // 0: not asked
    int width = 0;     // 0: not asked
    char type = 0;     // 'v', 'r' or 0
    char pitch = 0;    // 'f', 'p' or 0
    bool best_fit = false;
};

// Sizes above this are taken as this: nothing larger fits on the screen.
inline constexpr int kMaxFontSize = 1000;

FontRequest parse_font_options(const char* options);

struct FontChoice {
    int index = -1;        // into the faces; -1: the built-in glyphs
    bool matched = false;  // false when it fell back
    int height = 16;       // the size to draw at: a vector font's scaled
    int width = 8;         // cell height and average width
};

FontChoice choose_font(const std::vector<FontFace>& faces, const FontRequest& request);

}  // namespace vm
