/*
 * Turns a font FreeType can open into a FontDesign of one-bit glyphs for the codes 32..255.
 * bitmap_design opens the face through a Library holder, so a throw still releases it. It sizes
 * the face either by selecting its first fixed strike or by scaling the outline so that ascender
 * plus descender span the cell. It then maps each code to Unicode through unicode_of, renders it
 * in monochrome and copies its ink into a grid one cell high, placed by the ascent.
 */
#include "bitmap_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace vm {

namespace {

// Windows ANSI 0x80..0x9F in Unicode; 0 where the code page has no character.
constexpr unsigned kAnsiHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
};

// Only 0x80..0x9F go through the table; every other code is used as its own code point, and a
// result of 0 means the code has no character.
unsigned unicode_of(int code) { return code >= 0x80 && code < 0xA0 ? kAnsiHigh[code - 0x80] : static_cast<unsigned>(code); }

// Owns both FreeType handles so that every throw in bitmap_design still releases them; the face is
// done before the library that made it.
struct Library {
    FT_Library handle = nullptr;
    FT_Face face = nullptr;
    ~Library() {
        if (face) FT_Done_Face(face);
        if (handle) FT_Done_FreeType(handle);
    }
};

}  // namespace

FontDesign bitmap_design(const BitmapSource& source) {
    Library ft;
    if (FT_Init_FreeType(&ft.handle) || FT_New_Face(ft.handle, source.path.c_str(), 0, &ft.face))
        throw std::runtime_error("FreeType cannot open " + source.path);
    FT_Face face = ft.face;
    const int cell = source.cell_height;
    int ascent;
    if (source.strike) {
        // Only the first strike is checked: it must be exactly the cell high and, for a fixed
        // font, exactly the fixed width.
        if (face->num_fixed_sizes < 1 || face->available_sizes[0].height != cell ||
            (source.fixed_width && face->available_sizes[0].width != source.fixed_width) || FT_Select_Size(face, 0))
            throw std::runtime_error(source.path + " is not a bitmap font of that size");
        // The metrics are 26.6 fixed point, so shifting by 6 keeps whole pixels.
        ascent = static_cast<int>(face->size->metrics.ascender >> 6);
    } else {
        // The ascender and descender together make the cell's height.
        const double body = static_cast<double>(face->ascender - face->descender) / face->units_per_EM;
        // For example, ascender 1900 and descender -500 in 2048 units give body 2400/2048 = 1.17,
        // so a 28-pixel cell needs an em of about 23.9 pixels.
        const double em_y = cell / body;
        double em_x = em_y;
        if (source.fixed_width) {
            // A fixed font is stretched across so its advance fills the cell.
            const FT_UInt zero = FT_Get_Char_Index(face, '0');
            if (!zero || FT_Load_Glyph(face, zero, FT_LOAD_NO_SCALE)) throw std::runtime_error(source.path + " has no digits");
            // The digit zero's advance, in font units, is scaled to fixed_width pixels: an advance
            // of 1233 of 2048 with width 16 gives em_x = 16 * 2048 / 1233, about 26.6.
            em_x = source.fixed_width * static_cast<double>(face->units_per_EM) / face->glyph->advance.x;
        }
        // Sizes are in 26.6 points at 72 dpi, so one point is one pixel.
        if (FT_Set_Char_Size(face, std::lround(em_x * 64), std::lround(em_y * 64), 72, 72))
            throw std::runtime_error("FreeType cannot scale " + source.path);
        // The ascender's share of the cell, rounded: with the numbers above, 28 * 1900 / 2400 =
        // 22.2, so 22.
        ascent = static_cast<int>(std::lround(cell * face->ascender / static_cast<double>(face->ascender - face->descender)));
    }
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);

    FontDesign design;
    design.version = 0x200;
    design.fixed_pitch = source.fixed_width != 0;
    design.height = cell;
    design.ascent = ascent;
    // Pixels are taken at 96 dpi with integer division: 28 gives 21 points and 15 gives 11.
    design.points = cell * 72 / 96;
    design.weight = (face->style_flags & FT_STYLE_FLAG_BOLD) ? 700 : 400;
    design.family = design.fixed_pitch ? 0x30 : 0x20;  // modern (fixed) or swiss
    design.first_char = 32;
    design.default_char = '?';
    design.break_char = ' ';

    // Glyphs are appended in code order from first_char, so a glyph's index is its code minus 32.
    for (int code = 32; code <= 255; ++code) {
        FontDesign::Glyph glyph;
        const unsigned unicode = unicode_of(code);
        const FT_UInt index = unicode ? FT_Get_Char_Index(face, unicode) : 0;
        const bool have = index && !FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO);
        // The space comes first, and its width sizes every blank glyph below, so
        // design.glyphs.front() always exists there.
        if (!have && code == ' ') throw std::runtime_error(source.path + " has no space");
        if (!have) {
            // The code page's gaps and anything the font lacks: blank, as
            // wide as the space.
            glyph.width = design.glyphs.front().width;
            glyph.pixels.assign(static_cast<std::size_t>(glyph.width) * cell, 0);
            design.glyphs.push_back(std::move(glyph));
            continue;
        }
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        int left = slot->bitmap_left;
        // The advance is rounded to the nearest pixel.
        const int advance = static_cast<int>((slot->advance.x + 32) >> 6);
        if (design.fixed_pitch) {
            glyph.width = source.fixed_width;
        } else {
            // A glyph's box is its advance, so ink to the left of the
            // origin or past the advance widens it.
            if (left < 0) left = 0;
            // For example, an advance of 9 with ink from x 1 that is 10 pixels wide gives a width
            // of 11.
            glyph.width = std::max(advance, left + static_cast<int>(bitmap.width));
        }
        glyph.pixels.assign(static_cast<std::size_t>(glyph.width) * cell, 0);
        // bitmap_top is the ink's height above the baseline, and ascent is the baseline's row, so
        // their difference is the ink's first row in the cell.
        const int top = ascent - slot->bitmap_top;
        for (unsigned row = 0; row < bitmap.rows; ++row)
            for (unsigned col = 0; col < bitmap.width; ++col) {
                const int x = left + static_cast<int>(col), y = top + static_cast<int>(row);
                // Clips ink outside the cell, such as descenders below it or fixed-width ink past
                // the glyph's width.
                if (x < 0 || y < 0 || x >= glyph.width || y >= cell) continue;
                const unsigned char* line = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
                // Mono bitmaps pack 8 pixels per byte, most significant bit first; pitch is the
                // number of bytes per row.
                if (line[col / 8] & (0x80 >> (col % 8))) glyph.pixels[static_cast<std::size_t>(y) * glyph.width + x] = 1;
            }
        design.glyphs.push_back(std::move(glyph));
    }
    return design;
}

}  // namespace vm
