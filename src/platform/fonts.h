#pragma once
// Fonts from .FON files: registration, choosing by option letters, and
// drawing text at the current position in the drawing colour.

namespace vm {

// Registers every font of every file in the current directory whose name
// matches the pattern (case-insensitive); the number of fonts registered.
int register_fonts(const char* pattern);
// Picks a font by option letters (t'name', hN, wN, f, p, v, r, b).
int set_font(const char* options);
// Draws s at the current position (its top-left) and advances it.
void draw_font_text(const char* s);

}  // namespace vm
