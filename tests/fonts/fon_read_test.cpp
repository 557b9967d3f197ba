// Broken and truncated font files are skipped with a one-line warning;
// the reader never trusts an offset or count it has not checked.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/fon_read.h"
#include "platform/fon_write.h"
#include "platform/fonts.h"
#include "support/test_support.h"

namespace vm {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// A two-glyph raster font for 'a' and 'b' with one byte per pixel: height 3 makes 'a' 2×3 = 6
// bytes and 'b' 9×3 = 27 bytes.
FontDesign raster_design() {
    FontDesign d;
    d.face = "Tiny";
    d.height = 3;
    d.ascent = 2;
    d.first_char = 'a';
    d.default_char = 'a';
    d.break_char = 'a';
    d.glyphs = {{2, {1, 0, 0, 1, 1, 1}, {}}, {9, Bytes(27, 1), {}}};
    return d;
}

// The vector counterpart: its glyphs have strokes and no pixels, which gives the stroke cases
// below a table to damage.
FontDesign vector_design() {
    FontDesign d;
    d.face = "Lines";
    d.vector = true;
    d.height = 20;
    d.ascent = 15;
    d.first_char = 'a';
    d.default_char = 'a';
    d.break_char = 'a';
    d.glyphs = {{10, {}, {{true, 5, 5}}}, {10, {}, {{false, 1, 1}, {true, -1, 4}}}};
    return d;
}

// Little-endian access, as in the MZ, NE and FNT headers; set32 writes the low half first.
unsigned get16(const Bytes& b, std::size_t at) { return b[at] | (b[at + 1] << 8); }
void set16(Bytes& b, std::size_t at, unsigned v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void set32(Bytes& b, std::size_t at, std::uint32_t v) {
    set16(b, at, v & 0xFFFF);
    set16(b, at + 2, v >> 16);
}

// Where things are in a file write_fon made: one FONTDIR, then the fonts.
struct Layout {
    std::size_t ne, table, font_entry, fnt;
};
// Finds the offsets the damage lambdas need. MZ offset 0x3C holds the NE header's offset, and NE
// offset 0x24 holds the resource table's offset, counted from the NE header.
Layout layout_of(const Bytes& fon) {
    Layout l{};
    l.ne = get16(fon, 0x3C);
    l.table = l.ne + get16(fon, l.ne + 0x24);
    // The table opens with a 2-byte alignment shift. Then come the FONTDIR type block (an 8-byte
    // header and one 12-byte entry) and the 8-byte FONT type header, so font_entry is the first
    // FONT entry, whose first field is its offset.
    l.font_entry = l.table + 2 + 8 + 12 + 8;  // past the shift and the FONTDIR block
    // That offset is in units of 2^shift bytes: with shift 4, a stored 0x20 puts the font at byte
    // 0x200.
    l.fnt = static_cast<std::size_t>(get16(fon, l.font_entry)) << get16(fon, l.table);
    return l;
}

// Each file holds one font made by the writer, so every case starts from bytes the reader accepts
// and damages only a copy.
Bytes raster_file() { return write_fon({write_fnt(raster_design())}, "TINY", "tiny"); }
Bytes vector_file() { return write_fon({write_fnt(vector_design())}, "LINES", "lines"); }

FonFile read(const Bytes& b) { return read_fon(b.data(), b.size(), "test.fon"); }

TEST(BrokenFontFiles, EachFaultIsReportedOnOneLineAndNothingIsRegistered) {
    struct Case {
        const char* what;
        bool vector;
        // damage receives the fresh file and its layout, so the offsets stay right whatever sizes
        // write_fon produces.
        std::function<void(Bytes&, const Layout&)> damage;
        const char* message;  // a part of the warning
    };
    const Case cases[] = {
        {"no MZ signature", false, [](Bytes& b, const Layout&) { b[0] = 'X'; }, "not an MZ executable"},
        {"NE header past the end", false, [](Bytes& b, const Layout&) { set32(b, 0x3C, 0x7FFFFFF0); }, "NE header outside the file"},
        {"no NE signature", false, [](Bytes& b, const Layout& l) { b[l.ne + 1] = 'X'; }, "no NE header"},
        {"resource table past the end", false, [](Bytes& b, const Layout& l) { set16(b, l.ne + 0x24, 0xFFF0); },
         "resource table outside the file"},
        {"absurd alignment shift", false, [](Bytes& b, const Layout& l) { set16(b, l.table, 40); }, "not plausible"},
        {"resource count past the end", false, [](Bytes& b, const Layout& l) { set16(b, l.font_entry - 6, 0xFFFF); },
         "resource table outside the file"},
        {"resource table never ends", false,
         [](Bytes& b, const Layout& l) {
             // Losing the zero type id that closes the table leaves a table with no end inside the
             // file.
             b.resize(l.font_entry + 12);  // cut right after the one FONT entry
         },
         "resource table outside the file"},
        {"thousands of fonts", false,
         [](Bytes& b, const Layout& l) {
             // font_entry - 6 is the FONT block's count. Its 2000 entries of 12 zero bytes are
             // appended, so the table stays inside the file and only the limit on the number of
             // fonts can trip.
             set16(b, l.font_entry - 6, 2000);
             b.resize(b.size() + 2000 * 12, 0);
         },
         "more fonts than any font file holds"},
        {"no FONT resource", false, [](Bytes& b, const Layout& l) { set16(b, l.font_entry - 8, 0x8009); }, "no fonts in it"},
        {"font past the end", false, [](Bytes& b, const Layout& l) { set16(b, l.font_entry, 0xFFFF); }, "starts outside the file"},
        {"unknown FNT version", false, [](Bytes& b, const Layout& l) { set16(b, l.fnt, 0x100); }, "not 2.0 or 3.0"},
        {"font larger than its resource", false, [](Bytes& b, const Layout& l) { set32(b, l.fnt + 2, 0x10000); }, "truncated"},
        {"font smaller than its header", false, [](Bytes& b, const Layout& l) { set32(b, l.fnt + 2, 50); }, "smaller than its own header"},
        {"glyphs kept in memory", false, [](Bytes& b, const Layout& l) { set16(b, l.fnt + 66, 4); }, "outside the file"},
        {"no height", false, [](Bytes& b, const Layout& l) { set16(b, l.fnt + 88, 0); }, "no height"},
        {"last character first", false, [](Bytes& b, const Layout& l) { b[l.fnt + 96] = 'a' - 1; }, "ends before its first"},
        {"face name past the font", false, [](Bytes& b, const Layout& l) { set32(b, l.fnt + 105, 0xFFFFFF); }, "face name"},
        {"face name without its end", false,
         [](Bytes& b, const Layout& l) {
             // The font's size is taken from its own header (the low 16 bits only). Its last byte,
             // the end of the face name, then becomes 'x'.
             const std::size_t size = get16(b, l.fnt + 2);
             b[l.fnt + size - 1] = 'x';
         },
         "runs past the font"},
        {"glyph table past the font", false, [](Bytes& b, const Layout& l) { b[l.fnt + 96] = 255; }, "glyph table"},
        {"bitmap past the font", false, [](Bytes& b, const Layout& l) { set16(b, l.fnt + 118 + 4 + 2, 0xFF00); },
         "glyph 98 of font 1 outside the font"},
        {"bitmap wider than the font", false, [](Bytes& b, const Layout& l) { set16(b, l.fnt + 118 + 4, 0xFFFF); },
         "glyph 98"},
        {"strokes running backwards", true, [](Bytes& b, const Layout& l) { set16(b, l.fnt + 118 + 8, 0); },
         "strokes of glyph 98"},
        {"strokes beyond the next glyph's", true, [](Bytes& b, const Layout& l) { set16(b, l.fnt + 118 + 4, 0xFFFF); },
         "strokes of glyph 97"},
        {"strokes past the font", true, [](Bytes& b, const Layout& l) { set16(b, l.fnt + 118 + 8, 0x7000); },
         "strokes of glyph 98"},
    };
    // Each case first checks that the undamaged file reads without error, so any warning after
    // damage comes from the damage.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes file = c.vector ? vector_file() : raster_file();
        ASSERT_EQ(read(file).error, "");
        c.damage(file, layout_of(file));
        const FonFile result = read(file);
        // A damaged file yields no faces at all, and its warning stays on a single line.
        EXPECT_TRUE(result.faces.empty());
        EXPECT_NE(result.error.find(c.message), std::string::npos) << result.error;
        EXPECT_EQ(result.error.find('\n'), std::string::npos);
    }
}

// Cut anywhere, a file is either refused or, when only padding is lost,
// read as before.
TEST(BrokenFontFiles, EveryTruncationIsRefusedOrHarmless) {
    for (const Bytes& whole : {raster_file(), vector_file()}) {
        const FonFile complete = read(whole);
        ASSERT_EQ(complete.error, "");
        // The loop reads every prefix from 0 bytes to one byte short of the whole. With refused ≥
        // size − 16, at most 16 prefixes may be accepted: a 1000-byte file needs 984 refusals.
        int refused = 0;
        for (std::size_t size = 0; size < whole.size(); ++size) {
            const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
            const FonFile result = read(cut);
            if (!result.error.empty()) {
                EXPECT_TRUE(result.faces.empty());
                ++refused;
                continue;
            }
            ASSERT_EQ(result.faces.size(), 1u) << size;
            // An accepted prefix must read as the whole file did, down to the font's size.
            EXPECT_EQ(result.faces[0].fnt_size, complete.faces[0].fnt_size) << size;
        }
        // Only the alignment padding after the last font may go.
        EXPECT_GE(refused, static_cast<int>(whole.size()) - 16);
    }
}

TEST(BrokenFontFiles, RegistrationSkipsThemWithAWarningAndKeepsTheRest) {
    const vt::ScratchDir dir(false);
    auto put = [&](const std::string& name, const Bytes& bytes) {
        std::ofstream(dir.file(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    const Bytes good = raster_file();
    put("good.fon", good);
    // ALSO.FoN and good.fon both match *.FON despite their case, while other.fonx does not. The
    // registration count of 2 holds only if the pattern ignores case and matches the whole
    // extension.
    put("ALSO.FoN", vector_file());
    put("cut.FON", Bytes(good.begin(), good.begin() + 200));
    put("noise.FON", Bytes(300, 0x5A));
    put("empty.FON", {});
    put("other.fonx", good);  // does not match the pattern
    // A folder named like a font must also be skipped with its own warning.
    fs::create_directory(dir.file("folder.FON"));

    // The font registry is shared across the program. It is cleared before, so only these files
    // are counted, and again at the end for the tests that follow.
    unregister_fonts();
    testing::internal::CaptureStderr();
    const int registered = register_fonts((dir.path.string() + "/*.FON").c_str());
    const std::string warnings = testing::internal::GetCapturedStderr();
    EXPECT_EQ(registered, 2);
    ASSERT_EQ(registered_fonts().size(), 2u);
    // Files in name order: ALSO.FoN before good.fon.
    EXPECT_EQ(registered_fonts()[0].name, "Lines");
    EXPECT_EQ(registered_fonts()[1].name, "Tiny");

    // Splits the captured text at each newline; anything after the last newline is dropped, so
    // every warning must end with one.
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = warnings.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(warnings.substr(start, end - start));
    // Four warnings for the four bad names, expected in name order: cut, empty, folder, noise.
    ASSERT_EQ(lines.size(), 4u) << warnings;
    EXPECT_NE(lines[0].find("cut.FON"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("empty.FON"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("folder.FON skipped: is a directory"), std::string::npos) << lines[2];
    EXPECT_NE(lines[3].find("noise.FON"), std::string::npos) << lines[3];
    unregister_fonts();
}

}  // namespace
}  // namespace vm
