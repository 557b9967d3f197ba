#pragma once
// Reading screens back from screenshots: character-cell text exactly (its
// glyphs are the game's own table), font text only by where its colour
// lies, since the fonts' shapes are not ours to pin down here.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/text_glyphs.h"
#include "support/test_support.h"

namespace vt {

// The characters shown in `length` cells from (row, column), 1-based, as
// drawn in `colour` on black; '?' for a cell that is no such character.
inline std::string cell_text(const Picture& shot, int row, int column, int length, int colour) {
    std::string text;
    for (int c = column; c < column + length; ++c) {
        const int x0 = (c - 1) * 8, y0 = (row - 1) * 16;
        char found = '?';
        for (int ch = 0; ch < 256 && found == '?'; ++ch) {
            const int code = (ch + 32) % 256;  // printable characters first, so a blank reads as ' '
            bool same = true;
            for (int y = 0; y < 16 && same; ++y)
                for (int x = 0; x < 8 && same; ++x) {
                    const bool lit = vm::text_glyphs[code][y] & (0x80 >> x);
                    same = shot.at(x0 + x, y0 + y) == (lit ? colour : 0);
                }
            if (same) found = static_cast<char>(code);
        }
        text.push_back(found);
    }
    return text;
}

// Row `row` shows `text` from column 1 in `colour`.
#define EXPECT_ROW(shot, row, colour, text)                                                              \
    do {                                                                                                 \
        const std::string expected_text_ = (text);                                                       \
        EXPECT_EQ(::vt::cell_text((shot), (row), 1, static_cast<int>(expected_text_.size()), (colour)), \
                  expected_text_)                                                                        \
            << "text row " << (row);                                                                     \
    } while (0)

// Pixels of `colour` in the rectangle, edges included.
inline int colour_count(const Picture& shot, int x1, int y1, int x2, int y2, int colour) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) n += shot.at(x, y) == colour;
    return n;
}

// The leftmost column of the rectangle holding at least two pixels of
// `colour` (a lone star is one pixel), or -1.
inline int leftmost_column(const Picture& shot, int x1, int y1, int x2, int y2, int colour) {
    for (int x = x1; x <= x2; ++x) {
        int n = 0;
        for (int y = y1; y <= y2; ++y) n += shot.at(x, y) == colour;
        if (n >= 2) return x;
    }
    return -1;
}

// Key codes the scripts use beyond the runner's names.
inline std::string letter_key(char letter) {
    static const char* const scan = "1E302E201221222317242526";  // A to L, two hex digits each
    const bool lower = letter >= 'a';
    const int index = (lower ? letter - 'a' : letter - 'A');
    char code[16];
    std::snprintf(code, sizeof code, "0x%.2s%02X", scan + 2 * index, static_cast<unsigned>(letter));
    return code;
}

}  // namespace vt
