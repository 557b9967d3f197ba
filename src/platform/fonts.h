#pragma once
// Fonts from .FON files: registration, choosing by option letters, and
// drawing text at the current position in the drawing colour. The rule
// that picks a font is in platform/fon_match.h (and the README, Fonts).
#include <vector>

#include "platform/fon_face.h"

namespace vm {

// Registers every font of every file in the current directory whose name
// matches the pattern (case-insensitive; * and ? wildcards; a directory
// part may come first). Files come in name order, fonts in file order. A
// broken file is skipped with a one-line warning on standard error.
// Returns the number of fonts registered by this call.
int register_fonts(const char* pattern);
// Picks a font by option letters (t'name', hN, wN, f, p, v, r, b; any
// case, others ignored). Returns the font's number in registration order
// when it matches the request, -1 when another font (or with no fonts,
// the built-in 8 x 16 glyphs) stands in.
int set_font(const char* options);
// Draws s at the current position (its top-left) in the drawing colour
// and advances the position by the text's width.
void draw_font_text(const char* s);

// Forgets every registered font (tests start from none).
void unregister_fonts();
// The registered fonts, in registration order.
const std::vector<FontFace>& registered_fonts();

}  // namespace vm
