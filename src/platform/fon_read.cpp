/*
 * Parses .FON executables and bare FNT fonts into FontFace records. read_fon walks the MZ header,
 * the NE header and the resource table to collect the offsets and lengths of FONT resources.
 * read_font then decodes each one against its own window of a shared copy of the file. Each read
 * goes through Bytes, which throws Broken before touching memory outside its range. read_fon
 * catches that and reports it as the file's error.
 */
#include "platform/fon_read.h"

#include <algorithm>
#include <memory>
#include <string_view>

namespace vm {

namespace {

constexpr std::uint16_t kMzMagic = 0x5A4D;  // "MZ"
constexpr std::uint16_t kNeMagic = 0x454E;  // "NE"
constexpr std::uint16_t kFontResource = 0x8008;
constexpr std::size_t kHeaderV2 = 118;
constexpr std::size_t kHeaderV3 = 148;
constexpr std::size_t kMaxFonts = 1024;

// Thrown with the one-line reason a file is skipped.
struct Broken {
    // The text becomes FonFile::error unchanged.
    std::string why;
};

// Little-endian reads that refuse to leave [0, size).
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size, const char* whole) : data_(data), size_(size), whole_(whole) {}
    std::size_t size() const { return size_; }
    // Written as length <= size_ - at rather than at + length <= size_, so a huge offset cannot
    // wrap around and pass.
    bool has(std::uint64_t at, std::uint64_t length) const { return at <= size_ && length <= size_ - at; }
    void need(std::uint64_t at, std::uint64_t length, std::string_view what) const {
        if (!has(at, length)) throw Broken{std::string(what) + " outside " + whole_};
    }
    std::uint8_t u8(std::uint64_t at, std::string_view what) const {
        need(at, 1, what);
        return data_[at];
    }
    std::uint16_t u16(std::uint64_t at, std::string_view what) const {
        need(at, 2, what);
        return static_cast<std::uint16_t>(data_[at] | (data_[at + 1] << 8));
    }
    std::uint32_t u32(std::uint64_t at, std::string_view what) const {
        need(at, 4, what);
        return static_cast<std::uint32_t>(data_[at]) | (static_cast<std::uint32_t>(data_[at + 1]) << 8) |
               (static_cast<std::uint32_t>(data_[at + 2]) << 16) | (static_cast<std::uint32_t>(data_[at + 3]) << 24);
    }
    const std::uint8_t* at(std::size_t offset) const { return data_ + offset; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    const char* whole_;  // "the file" or "the font", for messages
};

// Formats a number in lowercase hex for messages: 0x201 gives "0x201", and 0 gives "0x0".
std::string hex(unsigned value) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    do {
        text.insert(text.begin(), digits[value % 16]);
        value /= 16;
    } while (value);
    return "0x" + text;
}

// Reads the FNT font of `size` bytes at `offset` of the shared file bytes.
FontFace read_font(const std::shared_ptr<const std::vector<std::uint8_t>>& source, std::size_t offset,
                   std::size_t available, const std::string& file, const std::string& label) {
    // The window is first the whole space the resource may use, because the font's declared size
    // is not yet known.
    const Bytes fnt(source->data() + offset, available, "the file");
    const std::string in = " of " + label;

    FontFace face;
    face.file = file;
    face.source = source;
    face.fnt_offset = offset;

    // The version comes first because it decides the header length, 118 or 148 bytes.
    face.version = fnt.u16(0, "version" + in);
    if (face.version != 0x200 && face.version != 0x300)
        throw Broken{label + " has FNT version " + hex(static_cast<unsigned>(face.version)) + ", not 2.0 or 3.0"};
    const std::size_t header = face.version == 0x300 ? kHeaderV3 : kHeaderV2;
    fnt.need(0, header, "header" + in);
    const std::uint32_t declared = fnt.u32(2, "size" + in);
    if (declared < header) throw Broken{label + " is smaller than its own header"};
    // The declared size may be smaller than the resource, since resources are padded, but it may
    // never be larger.
    if (declared > available) throw Broken{label + " is truncated"};
    face.fnt_size = declared;
    // From here on, reads are bounded by the declared size, so no field can come from padding or
    // from the next resource.
    const Bytes body(fnt.at(0), declared, "the font");

    const std::uint16_t type = body.u16(66, "type" + in);
    // Bit 0x01 of the type marks vector fonts. Fonts with bit 0x04 set cannot be drawn from these
    // bytes and are rejected.
    if (type & 0x04) throw Broken{label + " keeps its glyphs outside the file"};
    face.vector = (type & 0x01) != 0;
    face.points = body.u16(68, "size" + in);
    face.ascent = body.u16(74, "ascent" + in);
    face.external_leading = body.u16(78, "leading" + in);
    face.weight = body.u16(83, "weight" + in);
    face.charset = body.u8(85, "charset" + in);
    face.pix_width = body.u16(86, "width" + in);
    face.height = body.u16(88, "height" + in);
    face.avg_width = body.u16(91, "width" + in);
    face.max_width = body.u16(93, "width" + in);
    face.first_char = body.u8(95, "characters" + in);
    face.last_char = body.u8(96, "characters" + in);
    // The file stores the default and break characters relative to first_char; they are kept here
    // as absolute codes.
    face.default_char = face.first_char + body.u8(97, "characters" + in);
    face.break_char = face.first_char + body.u8(98, "characters" + in);
    // Fixed pitch is taken from a nonzero pix_width alone.
    face.fixed_pitch = face.pix_width != 0;
    if (face.height == 0) throw Broken{label + " has no height"};
    if (face.last_char < face.first_char) throw Broken{label + " ends before its first character"};

    const std::uint32_t name_at = body.u32(105, "face name" + in);
    // The face name must start inside the font and end with a NUL inside it, or the font is
    // rejected.
    if (name_at >= declared) throw Broken{"face name of " + label + " outside the font"};
    std::size_t name_end = name_at;
    while (name_end < declared && *body.at(name_end) != 0) ++name_end;
    if (name_end == declared) throw Broken{"face name of " + label + " runs past the font"};
    face.name.assign(reinterpret_cast<const char*>(body.at(name_at)), name_end - name_at);

    // Example: characters 32 to 255 give 224 glyphs. Since last_char >= first_char was checked,
    // count is at least 1.
    const std::size_t count = static_cast<std::size_t>(face.last_char - face.first_char + 1);
    face.glyphs.resize(count);
    if (!face.vector) {
        // Width word, then a word (2.0) or double word (3.0) offset from the
        // font's start. Real files carry one more entry after the last
        // character; it is not needed and not read.
        const std::size_t entry = face.version == 0x300 ? 6 : 4;
        // The whole table is checked once, so a short file fails with a single "glyph table"
        // message.
        body.need(header, count * entry, "glyph table" + in);
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t at = header + i * entry;
            FontGlyph& glyph = face.glyphs[i];
            glyph.width = body.u16(at, "glyph table" + in);
            glyph.offset = face.version == 0x300 ? body.u32(at + 2, "glyph table" + in)
                                                  : body.u16(at + 2, "glyph table" + in);
            // Each column of up to 8 pixels takes height bytes. For width 10 and height 16, that
            // is 2 * 16 = 32 bytes.
            const std::uint64_t bytes = (static_cast<std::uint64_t>(glyph.width) + 7) / 8 * face.height;
            if (!body.has(glyph.offset, bytes))
                throw Broken{"glyph " + std::to_string(face.first_char + i) + " of " + label + " outside the font"};
            glyph.length = static_cast<std::uint32_t>(bytes);
        }
    } else {
        // Offset (word in 2.0, double word in 3.0) from the glyph data,
        // then the width word unless the font is fixed-pitch. The entry
        // after the last character ends the last glyph's strokes.
        const std::size_t offset_size = face.version == 0x300 ? 4 : 2;
        const std::size_t entry = offset_size + (face.fixed_pitch ? 0 : 2);
        // One more entry than there are glyphs is required, because the end of each glyph's
        // strokes is the next entry's offset.
        body.need(header, (count + 1) * entry, "glyph table" + in);
        // Stroke offsets in the table are relative to the glyph-data pointer stored at byte 113 of
        // the header.
        const std::uint32_t bits = body.u32(113, "glyph data" + in);
        auto offset_of = [&](std::size_t i) -> std::uint64_t {
            const std::size_t at = header + i * entry;
            // The sum is 64-bit, so the pointer plus a 32-bit offset cannot wrap before it is
            // compared with the declared size.
            return std::uint64_t{bits} +
                   (offset_size == 4 ? body.u32(at, "glyph table" + in) : body.u16(at, "glyph table" + in));
        };
        std::uint64_t start = offset_of(0);
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint64_t end = offset_of(i + 1);
            // Offsets must not decrease and must stay inside the font. This keeps each glyph's
            // offset + length within fnt_size, as glyph_moves relies on.
            if (end < start || end > declared)
                throw Broken{"strokes of glyph " + std::to_string(face.first_char + i) + " of " + label +
                             " outside the font"};
            FontGlyph& glyph = face.glyphs[i];
            glyph.offset = static_cast<std::uint32_t>(start);
            glyph.length = static_cast<std::uint32_t>(end - start);
            glyph.width = face.fixed_pitch ? face.pix_width
                                           : body.u16(header + i * entry + offset_size, "glyph table" + in);
            start = end;
        }
        // Nothing in the header says which coordinate width is used, so it is inferred with the
        // same test write_fnt uses to choose 16-bit moves.
        face.wide_coords = face.height > 128 || face.max_width > 128;
    }
    return face;
}

}  // namespace

FonFile read_fon(const std::uint8_t* data, std::size_t size, const std::string& file) {
    FonFile result;
    try {
        // Copied into shared storage, so the faces keep their bytes after the caller's buffer is
        // gone.
        auto source = std::make_shared<const std::vector<std::uint8_t>>(data, data + size);
        const Bytes bytes(source->data(), source->size(), "the file");
        // 64 bytes is enough for the MZ fields read here, up to the NE pointer at 0x3C.
        if (!bytes.has(0, 64)) throw Broken{"too short for an executable"};
        if (bytes.u16(0, "MZ header") != kMzMagic) throw Broken{"not an MZ executable"};
        const std::uint64_t ne = bytes.u32(0x3C, "MZ header");
        bytes.need(ne, 64, "NE header");
        if (bytes.u16(ne, "NE header") != kNeMagic) throw Broken{"no NE header"};
        // The resource table's offset is stored relative to the NE header, not to the file.
        const std::uint64_t table = ne + bytes.u16(ne + 0x24, "NE header");
        const unsigned shift = bytes.u16(table, "resource table");
        // Larger alignment shifts are refused here rather than used to compute offsets.
        if (shift > 24) throw Broken{"resource alignment shift " + std::to_string(shift) + " is not plausible"};

        // Type blocks: type id, count, 4 reserved bytes, then count entries
        // of 12 bytes (offset and length in alignment units first); a zero
        // type id ends the table.
        struct Resource {
            std::uint64_t offset, length;
        };
        std::vector<Resource> fonts;
        // Type blocks start after the alignment-shift word.
        std::uint64_t at = table + 2;
        // Each pass moves at forward by at least 8 bytes and every read is bounds-checked. The
        // loop therefore ends at a zero type id or by throwing.
        for (;;) {
            const std::uint16_t type = bytes.u16(at, "resource table");
            if (type == 0) break;
            const std::uint16_t count = bytes.u16(at + 2, "resource table");
            at += 8;
            // The entries are checked before they are read or skipped, including for types other
            // than fonts.
            bytes.need(at, std::uint64_t{count} * 12, "resource table");
            if (type == kFontResource) {
                for (std::uint16_t i = 0; i < count; ++i) {
                    const std::uint64_t entry = at + std::uint64_t{i} * 12;
                    // Offsets and lengths are in alignment units. With a shift of 4, a word of
                    // 0x20 means byte 0x200.
                    fonts.push_back({std::uint64_t{bytes.u16(entry, "resource table")} << shift,
                                     std::uint64_t{bytes.u16(entry + 2, "resource table")} << shift});
                }
            }
            at += std::uint64_t{count} * 12;
        }
        if (fonts.empty()) throw Broken{"no fonts in it"};
        // Each entry could name the same bytes again; no real file holds
        // anywhere near this many fonts.
        if (fonts.size() > kMaxFonts) throw Broken{"more fonts than any font file holds"};

        for (std::size_t i = 0; i < fonts.size(); ++i) {
            const std::string label = "font " + std::to_string(i + 1);
            if (fonts[i].offset >= size) throw Broken{label + " starts outside the file"};
            // The last resource's length is rounded up to the alignment;
            // the file itself may end before that.
            const std::uint64_t available = std::min<std::uint64_t>(fonts[i].length, size - fonts[i].offset);
            result.faces.push_back(read_font(source, static_cast<std::size_t>(fonts[i].offset),
                                             static_cast<std::size_t>(available), file, label));
        }
    } catch (const Broken& broken) {
        // A broken font spoils the whole file, so fonts read before it are dropped.
        result.faces.clear();
        result.error = broken.why;
    }
    return result;
}

FonFile read_fnt(const std::uint8_t* data, std::size_t size, const std::string& file) {
    FonFile result;
    try {
        auto source = std::make_shared<const std::vector<std::uint8_t>>(data, data + size);
        // The whole buffer is the one font's window, and its messages name it "the font".
        result.faces.push_back(read_font(source, 0, size, file, "the font"));
    } catch (const Broken& broken) {
        result.error = broken.why;
    }
    return result;
}

}  // namespace vm
