#pragma once
// One font as read from a .FON file: the facts of its FNT header, its
// glyph table and the FNT bytes its glyphs are drawn from. Every offset
// and length here has been checked against those bytes by the reader.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vm {

struct FontGlyph {
    int width = 0;              // advance: pixels (raster) or design units (vector)
    std::uint32_t offset = 0;   // of its bitmap or strokes within the FNT bytes
    std::uint32_t length = 0;   // bytes of its bitmap or strokes
};

struct FontFace {
    std::string name;           // the face name stored in the font
    std::string file;           // the file it came from, for messages
    int version = 0;            // 0x200 or 0x300
    bool vector = false;        // strokes; otherwise a bitmap font
    bool fixed_pitch = false;   // every glyph as wide as pix_width
    int height = 0;             // cell height: pixels, or design units (vector)
    int ascent = 0;
    int external_leading = 0;   // space the font asks for between lines
    int pix_width = 0;          // 0 for proportional fonts
    int avg_width = 0;
    int max_width = 0;
    int points = 0;
    int weight = 0;
    int charset = 0;
    int first_char = 0;
    int last_char = 0;
    int default_char = 0;       // absolute codes, not relative to first_char
    int break_char = 0;
    bool wide_coords = false;   // vector moves in 16-bit words instead of bytes
    std::vector<FontGlyph> glyphs;     // first_char .. last_char

    // The FNT resource: fnt_size bytes at fnt_offset of the file's bytes,
    // which the faces of one file share.
    std::shared_ptr<const std::vector<std::uint8_t>> source;
    std::size_t fnt_offset = 0;
    std::size_t fnt_size = 0;
    const std::uint8_t* fnt() const { return source->data() + fnt_offset; }

    // The glyph drawn for a character code: its own, else the default
    // character's, else none.
    const FontGlyph* glyph(unsigned char code) const;
};

// A raster glyph's pixel (x across, y down from the cell top); bitmaps are
// stored in byte-wide columns, leftmost pixel in bit 7.
bool glyph_pixel(const FontFace& face, const FontGlyph& glyph, int x, int y);

// One move of a vector glyph's pen, relative to where the pen is.
struct PenMove {
    bool draw = true;  // false: the pen is lifted for this move
    int dx = 0, dy = 0;
    bool operator==(const PenMove&) const = default;
};

// A vector glyph's moves. The pen starts at the cell's top-left corner; a
// pen-up marker (-128, or -32768 in 16-bit fonts) lifts it for the one
// move that follows. A trailing marker or half pair is ignored.
std::vector<PenMove> glyph_moves(const FontFace& face, const FontGlyph& glyph);

}  // namespace vm
