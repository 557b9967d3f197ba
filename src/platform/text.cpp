/*
 * Draws text into the pixel buffer from a shared colour and cursor. print_text advances the
 * cursor, and draw_cell paints each 8 x 16 glyph cell, with background pixels in colour 0.
 */
#include "platform/text.h"

#include "platform/graphics.h"
#include "platform/text_glyphs.h"

namespace vm {

namespace {
int colour = 15;
int row = 1, column = 1;

void draw_cell(int r, int c, unsigned char ch) {
    const int x0 = (c - 1) * 8, y0 = (r - 1) * 16;
    for (int y = 0; y < 16; ++y) {
        const unsigned char bits = text_glyphs[ch][y];
        // Bit 7 is the leftmost pixel; for x = 2 the mask is 0x80 >> 2 = 0x20.
        for (int x = 0; x < 8; ++x) poke_pixel(x0 + x, y0 + y, (bits & (0x80 >> x)) ? colour : 0);
    }
}
}  // namespace

void set_text_color(int c) { colour = c & 15; }
int text_color() { return colour; }

void set_text_position(int r, int c) {
    row = r < 1 ? 1 : r;
    column = c < 1 ? 1 : c;
}

TextPosition text_position() { return {row, column}; }

void print_text(const char* s) {
    for (; *s; ++s) {
        const auto ch = static_cast<unsigned char>(*s);
        if (ch == '\n') {
            ++row;
            column = 1;
            continue;
        }
        if (column > kTextColumns) {  // a full row continues on the next
            ++row;
            column = 1;
        }
        // Rows past the last are not drawn, but the cursor still advances.
        if (row <= kTextRows) draw_cell(row, column, ch);
        ++column;
    }
}

void reset_text() {
    colour = 15;
    row = column = 1;
}

}  // namespace vm
