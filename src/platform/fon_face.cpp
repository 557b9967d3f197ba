/*
 * Resolves a character code to a glyph, with a fallback to the default character. It also answers
 * single pixels of raster glyphs from the shared FNT bytes and turns a vector glyph's stroke bytes
 * into relative pen moves. Every read is bounded by the glyph's own size and by fnt_size.
 */
#include "platform/fon_face.h"

#include <algorithm>

namespace vm {

const FontGlyph* FontFace::glyph(unsigned char code) const {
    // Accepts a code only inside first_char..last_char and only if the glyph table reaches that
    // index. The same check guards the default character, so a default outside the range gives
    // null.
    auto at = [&](int c) -> const FontGlyph* {
        if (c < first_char || c > last_char) return nullptr;
        const auto i = static_cast<std::size_t>(c - first_char);
        return i < glyphs.size() ? &glyphs[i] : nullptr;
    };
    if (const FontGlyph* own = at(code)) return own;
    return at(default_char);
}

bool glyph_pixel(const FontFace& face, const FontGlyph& glyph, int x, int y) {
    if (x < 0 || y < 0 || x >= glyph.width || y >= face.height) return false;
    // Each 8-pixel column takes face.height bytes, one per row. For height 16 and pixel (10, 3),
    // the byte is at offset + 16 + 3 and the bit is 0x80 >> 2.
    const std::size_t at = glyph.offset + static_cast<std::size_t>(x / 8) * face.height + y;
    if (at >= face.fnt_size) return false;
    return (face.fnt()[at] & (0x80 >> (x % 8))) != 0;
}

std::vector<PenMove> glyph_moves(const FontFace& face, const FontGlyph& glyph) {
    std::vector<PenMove> moves;
    // The stroke data is clamped to the font's bytes, even if offset + length would reach past
    // them.
    const std::size_t end = std::min<std::size_t>(glyph.offset + std::size_t{glyph.length}, face.fnt_size);
    const std::uint8_t* bytes = face.fnt();
    const std::size_t step = face.wide_coords ? 2 : 1;
    const int marker = face.wide_coords ? -32768 : -128;
    auto value = [&](std::size_t at) {
        if (face.wide_coords)
            return static_cast<int>(static_cast<std::int16_t>(bytes[at] | (bytes[at + 1] << 8)));
        return static_cast<int>(static_cast<std::int8_t>(bytes[at]));
    };
    bool pen_up = false;
    std::size_t at = glyph.offset;
    while (at + step <= end) {
        const int first = value(at);
        // The pen stays lifted until a real pair is read, so consecutive markers count as one.
        if (first == marker) {
            // A run of markers lifts the pen once.
            pen_up = true;
            at += step;
            continue;
        }
        // A lone first value with no second is dropped, not read past end.
        if (at + 2 * step > end) break;
        // The pen is lifted only for this pair; the next pair draws again.
        moves.push_back({!pen_up, first, value(at + step)});
        pen_up = false;
        at += 2 * step;
    }
    return moves;
}

}  // namespace vm
