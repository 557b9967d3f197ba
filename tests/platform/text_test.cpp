// Character-cell text: opaque 8 x 16 cells, 1-based positions.
#include <gtest/gtest.h>

#include "platform/graphics.h"
#include "platform/text.h"
#include "platform/text_glyphs.h"

namespace vm {
namespace {

// True when the cell at (row, column) shows glyph ch in colour fg on black.
bool cell_shows(int row, int column, unsigned char ch, int fg) {
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool on = text_glyphs[ch][y] & (0x80 >> x);
            if (screen_pixel((column - 1) * 8 + x, (row - 1) * 16 + y) != (on ? fg : 0)) return false;
        }
    return true;
}

TEST(Text, GlyphsOfThePcCharacterSet) {
    // The double horizontal line is two lines, unlike a single box line.
    int rows_lit = 0;
    for (int y = 0; y < 16; ++y) rows_lit += text_glyphs[0xCD][y] == 0xFF;
    EXPECT_EQ(rows_lit, 2);
    EXPECT_NE(text_glyphs[0xC4][8] | text_glyphs[0xC4][7], 0);  // single line
    EXPECT_NE(text_glyphs['A'][8], 0);
    for (int y = 0; y < 16; ++y) EXPECT_EQ(text_glyphs[' '][y], 0);
}

TEST(Text, CellsAreOpaqueAndNewlinesReturnToColumnOne) {
    set_video_mode(18);
    set_color(4);
    set_clip_region(0, 0, 639, 479);
    clear_screen(0);
    for (int x = 0; x < 40; ++x) set_pixel(x, 9 * 16 + 3);  // under row 10
    set_text_position(10, 0);  // column 0 acts as 1
    set_text_color(6);
    print_text("ab\nc");
    EXPECT_TRUE(cell_shows(10, 1, 'a', 6));
    EXPECT_TRUE(cell_shows(10, 2, 'b', 6));
    EXPECT_TRUE(cell_shows(11, 1, 'c', 6));
    EXPECT_EQ(screen_pixel(2 * 8 + 1, 9 * 16 + 3), 4);  // column 3 untouched
    print_text(" ");
    EXPECT_TRUE(cell_shows(11, 2, ' ', 6));
    EXPECT_EQ(text_position().row, 11);
    EXPECT_EQ(text_position().column, 3);
}

TEST(Text, GraphicsModeResetsColourAndCursor) {
    set_text_color(3);
    set_text_position(5, 5);
    set_video_mode(18);
    EXPECT_EQ(text_color(), 15);
    print_text("x");
    EXPECT_TRUE(cell_shows(1, 1, 'x', 15));
}

TEST(Text, TextPastTheLastRowIsNotDrawnAnywhere) {
    set_video_mode(18);
    set_text_position(30, 80);
    print_text("yz");  // y fills the last cell; z would be row 31
    EXPECT_TRUE(cell_shows(30, 80, 'y', 15));
    EXPECT_TRUE(cell_shows(1, 1, ' ', 15));
}

}  // namespace
}  // namespace vm
