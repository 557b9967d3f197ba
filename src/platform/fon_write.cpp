/*
 * Produces the bytes that the reader parses. write_fnt validates a FontDesign, encodes its glyphs
 * as bitmaps or stroke moves, and places them after a header and a table with one extra entry.
 * write_fon takes finished FNT images and wraps them in an MZ stub and NE header. It adds a font
 * directory resource and one FONT resource per image, each aligned to 16 bytes, with the resource
 * table patched as each is placed. Errors are thrown as std::invalid_argument.
 */
#include "platform/fon_write.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace vm {

namespace {

constexpr std::size_t kHeaderV2 = 118;
constexpr std::size_t kHeaderV3 = 148;
// Written into both the vertical and horizontal resolution fields.
constexpr int kResolution = 96;  // dots per inch the point sizes assume
// Resources are placed and counted in 16-byte units.
constexpr unsigned kAlignShift = 4;

// The put helpers overwrite bytes already present, so the vector must be sized first; the append
// helpers grow it.
void put8(std::vector<std::uint8_t>& out, std::size_t at, unsigned value) { out[at] = static_cast<std::uint8_t>(value); }
void put16(std::vector<std::uint8_t>& out, std::size_t at, unsigned value) {
    out[at] = static_cast<std::uint8_t>(value);
    out[at + 1] = static_cast<std::uint8_t>(value >> 8);
}
void put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}
void append16(std::vector<std::uint8_t>& out, unsigned value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}
void append_string(std::vector<std::uint8_t>& out, const std::string& text) {
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}

void fail(const std::string& why) { throw std::invalid_argument("write_fnt: " + why); }

// Pen moves as signed bytes or words; a move longer than one step allows
// is split into equal-direction pieces.
std::vector<std::uint8_t> encode_moves(const std::vector<PenMove>& moves, bool wide) {
    // Pieces never go below -limit, so a coordinate can never equal the pen-up marker value.
    const int limit = wide ? 32767 : 127;
    std::vector<std::uint8_t> out;
    auto value = [&](int v) {
        if (wide)
            append16(out, static_cast<std::uint16_t>(v));
        else
            out.push_back(static_cast<std::uint8_t>(v));
    };
    for (const PenMove& move : moves) {
        // Example: dx 300, dy -50, limit 127 gives 3 pieces. The cumulative targets are x 100,
        // 200, 300 and y -16, -33, -50. The emitted deltas (100,-16), (100,-17), (100,-17) add up
        // exactly because each is taken from the cumulative target.
        const int pieces = std::max(1, (std::max(std::abs(move.dx), std::abs(move.dy)) + limit - 1) / limit);
        int done_x = 0, done_y = 0;
        for (int i = 1; i <= pieces; ++i) {
            const int x = move.dx * i / pieces, y = move.dy * i / pieces;
            // A marker lifts the pen for only one move, so every piece of a lifted move needs its
            // own.
            if (!move.draw) value(wide ? -32768 : -128);
            value(x - done_x);
            value(y - done_y);
            done_x = x;
            done_y = y;
        }
    }
    return out;
}

}  // namespace

std::vector<std::uint8_t> write_fnt(const FontDesign& d) {
    if (d.version != 0x200 && d.version != 0x300) fail("version must be 2.0 or 3.0");
    // Together with a non-negative first_char, this keeps last_char within 0..255 and the table
    // non-empty.
    if (d.glyphs.empty() || d.first_char < 0 || d.first_char + d.glyphs.size() > 256) fail("glyphs must lie in 0..255");
    if (d.height <= 0 || d.height > 0xFFFF) fail("bad height");
    const int count = static_cast<int>(d.glyphs.size());
    const int last_char = d.first_char + count - 1;
    const bool v3 = d.version == 0x300;
    const std::size_t header = v3 ? kHeaderV3 : kHeaderV2;

    int max_width = 0, ascii_sum = 0, ascii_count = 0;
    for (int i = 0; i < count; ++i) {
        const FontDesign::Glyph& g = d.glyphs[i];
        if (g.width < 0 || g.width > 0xFFFF) fail("bad glyph width");
        if (d.fixed_pitch && g.width != d.glyphs[0].width) fail("a fixed-pitch font needs equal widths");
        // Raster pixels are row-major: width * height entries, row y starting at y * width.
        if (!d.vector && g.pixels.size() != static_cast<std::size_t>(g.width) * d.height)
            fail("glyph " + std::to_string(d.first_char + i) + " has the wrong number of pixels");
        max_width = std::max(max_width, g.width);
        const int code = d.first_char + i;
        // The average counts only codes 32 to 126, rounded to nearest: widths 5 and 6 average 6.
        // With none in range, the maximum width is used.
        if (code >= 32 && code < 127) {
            ascii_sum += g.width;
            ++ascii_count;
        }
    }
    const int avg_width = d.avg_width ? d.avg_width : ascii_count ? (ascii_sum + ascii_count / 2) / ascii_count : max_width;
    // Out-of-range default or break codes are clamped into the font rather than rejected. With
    // characters 32 to 126, a default of 0 is written as 0, meaning character 32.
    const auto relative = [&](int code) {
        return static_cast<unsigned>(std::clamp(code, d.first_char, last_char) - d.first_char);
    };

    // Glyph data, and each glyph's offset into it.
    std::vector<std::uint8_t> bits;
    std::vector<std::uint32_t> offsets;
    std::size_t table_entry;
    // Stroke coordinates become 16-bit once the cell exceeds 128 units, matching read_font's test.
    const bool wide = d.vector && (d.height > 128 || max_width > 128);
    if (!d.vector) {
        table_entry = v3 ? 6 : 4;
        // Raster offsets count from the start of the font. Vector offsets count from the glyph
        // data, whose position goes into byte 113.
        const std::size_t bits_at = header + (count + 1) * table_entry;
        for (const FontDesign::Glyph& g : d.glyphs) {
            offsets.push_back(static_cast<std::uint32_t>(bits_at + bits.size()));
            // Byte-wide columns, each from the top row down.
            for (int column = 0; column < (g.width + 7) / 8; ++column)
                for (int y = 0; y < d.height; ++y) {
                    unsigned byte = 0;
                    for (int b = 0; b < 8; ++b) {
                        const int x = column * 8 + b;
                        // Bit 7 is the leftmost pixel of each column byte; glyph_pixel reads the
                        // bits back this way.
                        if (x < g.width && g.pixels[static_cast<std::size_t>(y) * g.width + x]) byte |= 0x80u >> b;
                    }
                    bits.push_back(static_cast<std::uint8_t>(byte));
                }
        }
        // For raster fonts, the table's extra entry repeats the break character's offset.
        offsets.push_back(offsets[relative(d.break_char)]);
    } else {
        table_entry = (v3 ? 4 : 2) + (d.fixed_pitch ? 0 : 2);
        for (const FontDesign::Glyph& g : d.glyphs) {
            offsets.push_back(static_cast<std::uint32_t>(bits.size()));
            const std::vector<std::uint8_t> strokes = encode_moves(g.moves, wide);
            bits.insert(bits.end(), strokes.begin(), strokes.end());
        }
        // For vector fonts, the extra entry marks the end of the last glyph's strokes.
        offsets.push_back(static_cast<std::uint32_t>(bits.size()));
    }

    const std::size_t bits_offset = header + (count + 1) * table_entry;
    const std::size_t face_offset = bits_offset + bits.size();
    // The face name follows the glyph data, and its NUL is counted in the size.
    const std::size_t size = face_offset + d.face.size() + 1;
    // Version 2.0 stores sizes and raster offsets in 16 bits.
    if (!v3 && (size > 0xFFFF || bits.size() > 0xFFFF)) fail("a 2.0 font must stay under 64 KB");

    // Sized and zero-filled up to the glyph data, so header fields not set below read as 0.
    std::vector<std::uint8_t> out(bits_offset, 0);
    put16(out, 0, static_cast<unsigned>(d.version));
    put32(out, 2, static_cast<std::uint32_t>(size));
    const std::string copyright = d.copyright.substr(0, 60);
    std::copy(copyright.begin(), copyright.end(), out.begin() + 6);
    put16(out, 66, d.vector ? 1 : 0);
    put16(out, 68, static_cast<unsigned>(d.points));
    put16(out, 70, kResolution);
    put16(out, 72, kResolution);
    put16(out, 74, static_cast<unsigned>(d.ascent));
    put16(out, 76, static_cast<unsigned>(d.internal_leading));
    put16(out, 78, 0);  // external leading
    put16(out, 83, static_cast<unsigned>(d.weight));
    put8(out, 85, static_cast<unsigned>(d.charset));
    put16(out, 86, d.fixed_pitch ? static_cast<unsigned>(d.glyphs[0].width) : 0);
    put16(out, 88, static_cast<unsigned>(d.height));
    // The family keeps only its high nibble; the low bit is set for proportional fonts.
    put8(out, 90, static_cast<unsigned>((d.family & 0xF0) | (d.fixed_pitch ? 0 : 1)));
    put16(out, 91, static_cast<unsigned>(avg_width));
    put16(out, 93, static_cast<unsigned>(max_width));
    put8(out, 95, static_cast<unsigned>(d.first_char));
    put8(out, 96, static_cast<unsigned>(last_char));
    put8(out, 97, relative(d.default_char));
    put8(out, 98, relative(d.break_char));
    if (!d.vector) {
        unsigned row_bytes = 0;
        for (const FontDesign::Glyph& g : d.glyphs) row_bytes += static_cast<unsigned>((g.width + 7) / 8);
        // The sum of every glyph's byte columns, rounded up to even and capped at 0xFFFF.
        put16(out, 99, std::min(0xFFFFu, (row_bytes + 1) & ~1u));
    }
    put32(out, 101, 0);  // no device name
    put32(out, 105, static_cast<std::uint32_t>(face_offset));
    put32(out, 109, 0);
    put32(out, 113, static_cast<std::uint32_t>(bits_offset));
    if (v3) put32(out, 118, (d.fixed_pitch ? 0x0001 : 0x0002) | 0x0010);  // fixed or proportional, one colour

    // The loop runs to count inclusive to write the extra entry.
    for (int i = 0; i <= count; ++i) {
        const std::size_t at = header + i * table_entry;
        // The extra entry's width is the break character's for raster fonts and 0 for vector
        // fonts.
        const int width = i < count ? d.glyphs[i].width : d.vector ? 0 : d.glyphs[relative(d.break_char)].width;
        if (!d.vector) {
            put16(out, at, static_cast<unsigned>(width));
            if (v3)
                put32(out, at + 2, offsets[i]);
            else
                put16(out, at + 2, offsets[i]);
        } else {
            if (v3)
                put32(out, at, offsets[i]);
            else
                put16(out, at, offsets[i]);
            if (!d.fixed_pitch) put16(out, at + (v3 ? 4 : 2), static_cast<unsigned>(width));
        }
    }
    out.insert(out.end(), bits.begin(), bits.end());
    append_string(out, d.face);
    return out;
}

std::vector<std::uint8_t> write_fon(const std::vector<std::vector<std::uint8_t>>& fonts, const std::string& module,
                                    const std::string& description) {
    // A DOS stub that says what the file is and exits.
    static const std::uint8_t stub_code[] = {0x0E, 0x1F, 0xBA, 0x0E, 0x00, 0xB4, 0x09, 0xCD, 0x21, 0xB8, 0x01, 0x4C, 0xCD, 0x21};
    const std::string stub_text = "This is a font file for velmoran.\r\n$";
    // (Sized once and copied into: GCC 12 misreads growing a 64-byte
    // vector by insert as a write out of bounds.)
    std::vector<std::uint8_t> out(64 + sizeof stub_code + stub_text.size(), 0);
    std::copy(std::begin(stub_code), std::end(stub_code), out.begin() + 64);
    std::copy(stub_text.begin(), stub_text.end(), out.begin() + 64 + sizeof stub_code);
    // The NE header starts at the next 16-byte boundary after the stub.
    out.resize((out.size() + 15) & ~std::size_t{15}, 0);
    const std::size_t ne = out.size();
    put16(out, 0, 0x5A4D);
    // For example, ne = 128 gives 128 bytes in the last page and 1 page.
    put16(out, 2, static_cast<unsigned>(ne % 512));  // bytes in the last page
    put16(out, 4, static_cast<unsigned>((ne + 511) / 512));
    put16(out, 8, 4);  // header paragraphs
    put16(out, 12, 0xFFFF);
    put16(out, 16, 0xB8);  // initial SP
    put16(out, 24, 0x40);  // relocation table offset: marks a new-style executable
    put32(out, 0x3C, static_cast<std::uint32_t>(ne));

    // The font directory: a count, then per font its ordinal, the first
    // 113 bytes of its header (the bits pointer zeroed), a device name and
    // its face name.
    std::vector<std::uint8_t> directory;
    append16(directory, static_cast<unsigned>(fonts.size()));
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        const std::vector<std::uint8_t>& fnt = fonts[i];
        // This ensures the 109 bytes copied below and the face-name pointer at 105 exist.
        if (fnt.size() < kHeaderV2) throw std::invalid_argument("write_fon: not an FNT font");
        append16(directory, static_cast<unsigned>(i + 1));
        directory.insert(directory.end(), fnt.begin(), fnt.begin() + 109);
        directory.insert(directory.end(), 4, 0);
        directory.push_back(0);
        // The face-name offset is read little-endian. The name is copied up to its NUL or the
        // image's end, then terminated.
        const std::uint32_t face = static_cast<std::uint32_t>(fnt[105] | (fnt[106] << 8) | (fnt[107] << 16) | (fnt[108] << 24));
        for (std::size_t at = face; at < fnt.size() && fnt[at]; ++at) directory.push_back(fnt[at]);
        directory.push_back(0);
    }

    // Tables after the 64-byte NE header: resource table, resident names,
    // module references (none), imported names (none), entry table (none).
    std::vector<std::uint8_t> resources;
    append16(resources, kAlignShift);
    // This records where each NAMEINFO sits within the resource table, so place can fill it in
    // later. The directory's entry is at 10 and the fonts' entries start at 30.
    const std::size_t directory_entry = resources.size() + 8;
    append16(resources, 0x8007);
    append16(resources, 1);
    resources.insert(resources.end(), 4, 0);
    resources.insert(resources.end(), 12, 0);
    const std::size_t font_entries = resources.size() + 8;
    append16(resources, 0x8008);
    append16(resources, static_cast<unsigned>(fonts.size()));
    resources.insert(resources.end(), 4, 0);
    resources.insert(resources.end(), 12 * fonts.size(), 0);
    // A zero type id ends the table, which is where read_fon stops.
    append16(resources, 0);
    resources.push_back(0);  // no resource names

    std::vector<std::uint8_t> resident;
    // Names are length-prefixed and cut to 255 bytes, then followed by a zero ordinal and a
    // terminating zero.
    resident.push_back(static_cast<std::uint8_t>(std::min<std::size_t>(module.size(), 255)));
    resident.insert(resident.end(), module.begin(), module.begin() + resident[0]);
    append16(resident, 0);
    resident.push_back(0);

    std::vector<std::uint8_t> nonresident;
    nonresident.push_back(static_cast<std::uint8_t>(std::min<std::size_t>(description.size(), 255)));
    nonresident.insert(nonresident.end(), description.begin(), description.begin() + nonresident[0]);
    append16(nonresident, 0);
    nonresident.push_back(0);

    const std::size_t resource_table = 64;
    const std::size_t resident_table = resource_table + resources.size();
    const std::size_t module_table = resident_table + resident.size();
    // There are no module references, so that table is empty. The entry table follows the single
    // zero byte of the imported names.
    const std::size_t imported_table = module_table;
    const std::size_t entry_table = imported_table + 1;
    const std::size_t tables_end = entry_table + 2;
    // This offset counts from the start of the file; the other table offsets count from the NE
    // header.
    const std::size_t nonresident_at = ne + tables_end;

    out.resize(ne + 64, 0);
    put16(out, ne + 0x00, 0x454E);
    put8(out, ne + 0x02, 5);
    put8(out, ne + 0x03, 10);
    put16(out, ne + 0x04, static_cast<unsigned>(entry_table));
    put16(out, ne + 0x06, 2);
    put16(out, ne + 0x0C, 0x8000);  // a library module
    put16(out, ne + 0x20, static_cast<unsigned>(nonresident.size()));
    put16(out, ne + 0x22, static_cast<unsigned>(resource_table));  // no segments
    put16(out, ne + 0x24, static_cast<unsigned>(resource_table));
    put16(out, ne + 0x26, static_cast<unsigned>(resident_table));
    put16(out, ne + 0x28, static_cast<unsigned>(module_table));
    put16(out, ne + 0x2A, static_cast<unsigned>(imported_table));
    put32(out, ne + 0x2C, static_cast<std::uint32_t>(nonresident_at));
    put16(out, ne + 0x32, kAlignShift);
    put16(out, ne + 0x34, static_cast<unsigned>(fonts.size() + 1));
    put8(out, ne + 0x36, 2);  // Windows
    put16(out, ne + 0x3E, 0x030A);
    // This is an absolute position, so place can patch the NAMEINFO entries after the data is
    // appended.
    const std::size_t resources_at = out.size();
    out.insert(out.end(), resources.begin(), resources.end());
    out.insert(out.end(), resident.begin(), resident.end());
    out.push_back(0);  // imported names: the empty first entry
    out.insert(out.end(), 2, 0);
    out.insert(out.end(), nonresident.begin(), nonresident.end());

    // The resources, each aligned; a NAMEINFO holds offset and length in
    // alignment units, flags (moveable, pure, discardable) and an id.
    const std::size_t align = std::size_t{1} << kAlignShift;
    auto place = [&](std::size_t entry, const std::vector<std::uint8_t>& data, unsigned id) {
        // Each resource starts on a 16-byte boundary, so its offset is a whole number of units.
        out.resize((out.size() + align - 1) & ~(align - 1), 0);
        // The length is rounded up to units: 300 bytes take 19.
        const std::size_t units = (data.size() + align - 1) >> kAlignShift;
        // Offsets and lengths are 16-bit unit counts, so data must start below 0x10000 units.
        if ((out.size() >> kAlignShift) > 0xFFFF || units > 0xFFFF) throw std::invalid_argument("write_fon: file too large");
        put16(out, resources_at + entry, static_cast<unsigned>(out.size() >> kAlignShift));
        put16(out, resources_at + entry + 2, static_cast<unsigned>(units));
        put16(out, resources_at + entry + 4, 0x1C30);
        put16(out, resources_at + entry + 6, id);
        out.insert(out.end(), data.begin(), data.end());
    };
    place(directory_entry, directory, 0x8001);
    // The fonts take ids from 0x8001 upward, in the order given.
    for (std::size_t i = 0; i < fonts.size(); ++i) place(font_entries + 12 * i, fonts[i], static_cast<unsigned>(0x8001 + i));
    // The padding makes the file hold the full rounded length of the last resource.
    out.resize((out.size() + align - 1) & ~(align - 1), 0);
    return out;
}

}  // namespace vm
