#pragma once
// Drawing text in a font: raster glyphs pixel by pixel, vector glyphs as
// connected one-pixel lines scaled to the chosen size, and the built-in
// 8 x 16 text glyphs when there is no font. Everything goes through
// plot_clipped, so it is clipped and relative to the viewport origin.
#include "platform/fon_face.h"

namespace vm {

// Draws s with its top-left corner at (x, y) in the colour, `face` at
// height x width (a raster font at its own size; null: the built-in
// glyphs). Returns how far the text advances.
int draw_text_in_font(const FontFace* face, int height, int width, int x, int y, const char* s, int colour);

}  // namespace vm
