// Vector (stroke) fonts: the pen moves as stored, our stroke font through
// a write and read, and a stroke glyph drawn on the screen.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "hershey_font.h"
#include "platform/fon_read.h"
#include "platform/fon_write.h"
#include "platform/fonts.h"
#include "platform/graphics.h"
#include "support/test_support.h"

namespace vm {
namespace {

namespace fs = std::filesystem;

// A 2.0 vector font laid out by hand: one proportional glyph, '!', with
// the given stroke bytes, in a cell `height` high.
std::vector<std::uint8_t> hand_made_fnt(const std::vector<std::uint8_t>& strokes, int height) {
    const std::size_t table = 118, bits = table + 2 * 4;  // two entries: '!' and the end
    std::vector<std::uint8_t> fnt(bits, 0);
    fnt.insert(fnt.end(), strokes.begin(), strokes.end());
    const std::size_t face = fnt.size();
    for (char c : std::string("Hand")) fnt.push_back(static_cast<std::uint8_t>(c));
    fnt.push_back(0);
    auto w16 = [&](std::size_t at, unsigned v) {
        fnt[at] = static_cast<std::uint8_t>(v);
        fnt[at + 1] = static_cast<std::uint8_t>(v >> 8);
    };
    auto w32 = [&](std::size_t at, std::size_t v) {
        w16(at, static_cast<unsigned>(v & 0xFFFF));
        w16(at + 2, static_cast<unsigned>(v >> 16));
    };
    w16(0, 0x200);
    w32(2, fnt.size());
    w16(66, 1);  // vector
    w16(74, static_cast<unsigned>(height * 3 / 4));
    w16(88, static_cast<unsigned>(height));
    fnt[90] = 1;  // variable pitch
    w16(91, 8);   // average width
    w16(93, 8);   // maximum width
    fnt[95] = fnt[96] = '!';
    w32(105, face);
    w32(113, bits);
    w16(table, 0);  // '!': offset 0 from the glyph data, width 8
    w16(table + 2, 8);
    w16(table + 4, static_cast<unsigned>(strokes.size()));  // the end of the last glyph
    return fnt;
}

TEST(VectorGlyph, ByteMovesDecodeToTheExpectedStrokes) {
    // Pen up to (3,2), a stroke down to (3,10), pen up (twice: one lift),
    // a dot-long stroke near the bottom, then a stray half pair.
    const std::vector<std::uint8_t> strokes = {0x80, 3, 2, 0, 8, 0x80, 0x80, 0, 2, 0, 1, 0xFF, 0xFE, 5};
    const std::vector<std::uint8_t> fnt = hand_made_fnt(strokes, 16);
    const FonFile file = read_fnt(fnt.data(), fnt.size(), "hand");
    ASSERT_EQ(file.error, "");
    const FontFace& face = file.faces[0];
    EXPECT_TRUE(face.vector);
    EXPECT_FALSE(face.wide_coords);
    EXPECT_EQ(face.name, "Hand");
    const std::vector<PenMove> expected = {{false, 3, 2}, {true, 0, 8}, {false, 0, 2}, {true, 0, 1}, {true, -1, -2}};
    EXPECT_EQ(glyph_moves(face, *face.glyph('!')), expected);
}

TEST(VectorGlyph, TallFontsStoreMovesInWords) {
    // Over 128 high the coordinates are 16-bit words, -32768 lifting the pen.
    const std::vector<std::uint8_t> strokes = {0x00, 0x80, 0x2C, 0x01, 0x05, 0x00, 0x00, 0x00, 0x38, 0xFF};
    const std::vector<std::uint8_t> fnt = hand_made_fnt(strokes, 200);
    const FonFile file = read_fnt(fnt.data(), fnt.size(), "hand");
    ASSERT_EQ(file.error, "");
    EXPECT_TRUE(file.faces[0].wide_coords);
    const std::vector<PenMove> expected = {{false, 300, 5}, {true, 0, -200}};
    EXPECT_EQ(glyph_moves(file.faces[0], *file.faces[0].glyph('!')), expected);
}

FontDesign small_design(int version, bool fixed, int height) {
    FontDesign d;
    d.face = "Round Trip";
    d.version = version;
    d.vector = true;
    d.fixed_pitch = fixed;
    d.height = height;
    d.ascent = height * 3 / 4;
    d.first_char = 'A';
    d.default_char = 'A';
    d.break_char = 'A';
    d.glyphs = {
        {fixed ? 20 : 18, {}, {{false, 1, 2}, {true, 10, 15}, {true, -5, -15}}},
        {20, {}, {}},  // nothing to draw
        {fixed ? 20 : 9, {}, {{false, 0, 0}, {true, 0, 0}, {false, -3, 7}, {true, 127, -127}}},
    };
    return d;
}

TEST(VectorFont, SurvivesWriteAndRead) {
    struct Case {
        int version;
        bool fixed;
        int height;
    };
    for (const Case c : {Case{0x200, false, 40}, Case{0x200, true, 40}, Case{0x300, false, 40}, Case{0x300, true, 300}}) {
        SCOPED_TRACE("version " + std::to_string(c.version) + (c.fixed ? " fixed" : " proportional") + " height " +
                     std::to_string(c.height));
        const FontDesign design = small_design(c.version, c.fixed, c.height);
        const std::vector<std::uint8_t> fon = write_fon({write_fnt(design)}, "ROUND", "round trip");
        const FonFile file = read_fon(fon.data(), fon.size(), "round");
        ASSERT_EQ(file.error, "");
        ASSERT_EQ(file.faces.size(), 1u);
        const FontFace& face = file.faces[0];
        EXPECT_EQ(face.name, "Round Trip");
        EXPECT_TRUE(face.vector);
        EXPECT_EQ(face.fixed_pitch, c.fixed);
        EXPECT_EQ(face.version, c.version);
        EXPECT_EQ(face.height, c.height);
        EXPECT_EQ(face.wide_coords, c.height > 128);
        ASSERT_EQ(face.glyphs.size(), design.glyphs.size());
        for (std::size_t i = 0; i < design.glyphs.size(); ++i) {
            EXPECT_EQ(face.glyphs[i].width, design.glyphs[i].width) << i;
            EXPECT_EQ(glyph_moves(face, face.glyphs[i]), design.glyphs[i].moves) << i;
        }
    }
}

TEST(VectorFont, LongMovesAreSplitIntoStepsThatFit) {
    FontDesign design = small_design(0x200, false, 100);
    design.glyphs[0].moves = {{false, 0, 300}, {true, 250, -10}};
    const std::vector<std::uint8_t> fnt = write_fnt(design);
    const FonFile file = read_fnt(fnt.data(), fnt.size(), "long");
    ASSERT_EQ(file.error, "");
    const std::vector<PenMove> expected = {{false, 0, 100}, {false, 0, 100}, {false, 0, 100}, {true, 125, -5}, {true, 125, -5}};
    EXPECT_EQ(glyph_moves(file.faces[0], file.faces[0].glyphs[0]), expected);
}

// Our stroke font as the build writes it holds the Hershey strokes as they
// were converted, glyph for glyph.
TEST(VectorFont, OurStrokeFontHoldsTheConvertedHersheyStrokes) {
    std::ifstream in(fs::path(VELMORAN_GAME_DIR) / "VMSTROKE.FON", std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    const FonFile file = read_fon(bytes.data(), bytes.size(), "VMSTROKE.FON");
    ASSERT_EQ(file.error, "");
    ASSERT_EQ(file.faces.size(), 1u);
    const FontFace& face = file.faces[0];
    EXPECT_EQ(face.name, "Velmoran Stroke");
    EXPECT_EQ(face.height, 100);
    EXPECT_EQ(face.first_char, ' ');
    EXPECT_EQ(face.last_char, '~');

    const FontDesign design = hershey_design(VELMORAN_HERSHEY_FONT, 100, solid_pen());
    ASSERT_EQ(face.glyphs.size(), design.glyphs.size());
    for (std::size_t i = 0; i < design.glyphs.size(); ++i) {
        EXPECT_EQ(face.glyphs[i].width, design.glyphs[i].width) << "code " << i + 32;
        EXPECT_EQ(glyph_moves(face, face.glyphs[i]), design.glyphs[i].moves) << "code " << i + 32;
    }
}

TEST(VectorFont, GlyphIsDrawnAsConnectedLinesScaledToTheRequest) {
    const vt::ScratchDir dir(false);
    // A stroke from (0,0) down to (0,8) and across to (8,8): an L.
    const std::vector<std::uint8_t> strokes = {0, 8, 8, 0};
    const std::vector<std::uint8_t> fnt = hand_made_fnt(strokes, 16);
    const std::vector<std::uint8_t> fon = write_fon({fnt}, "HAND", "hand made");
    std::ofstream(dir.file("HAND.FON"), std::ios::binary).write(reinterpret_cast<const char*>(fon.data()),
                                                                 static_cast<std::streamsize>(fon.size()));
    unregister_fonts();
    ASSERT_EQ(register_fonts((dir.path.string() + "/*.fon").c_str()), 1);
    set_video_mode(18);

    // Twice the size: h32 w16 doubles both ways.
    set_font("vh32w16");
    set_color(14);
    move_to(100, 50);
    draw_font_text("!");
    EXPECT_EQ(current_position().x, 116);
    EXPECT_EQ(current_position().y, 50);
    int lit = 0;
    for (int y = 40; y < 80; ++y)
        for (int x = 90; x < 130; ++x) {
            const bool on_l = (x == 100 && y >= 50 && y <= 66) || (y == 66 && x >= 100 && x <= 116);
            EXPECT_EQ(screen_pixel(x, y), on_l ? 14 : 0) << x << "," << y;
            lit += on_l;
        }
    EXPECT_EQ(lit, 33);
    unregister_fonts();
}

}  // namespace
}  // namespace vm
