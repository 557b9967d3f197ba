#pragma once
// Character-cell text: 80 x 30 cells of 8 x 16 pixels, drawn opaque in the
// PC character set, as the graphics mode's text output does it.

namespace vm {

inline constexpr int kTextColumns = 80;
inline constexpr int kTextRows = 30;

void set_text_color(int colour);
int text_color();
// 1-based; column 0 acts as 1.
void set_text_position(int row, int column);
struct TextPosition { int row, column; };
TextPosition text_position();
// Bytes are code page 437 characters; "\n" starts the next row at column 1.
void print_text(const char* s);
// Resets colour and cursor, as the graphics mode does on entry.
void reset_text();

}  // namespace vm
