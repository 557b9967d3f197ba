// Text drawn with our font files, as the screens draw it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "platform/fon_face.h"
#include "platform/fonts.h"
#include "platform/graphics.h"
#include "platform/png_file.h"
#include "platform/text_glyphs.h"

namespace vm {
namespace {

namespace fs = std::filesystem;

class FontText : public ::testing::Test {
protected:
    void SetUp() override {
        unregister_fonts();
        ASSERT_EQ(register_fonts(VELMORAN_GAME_DIR "/*.FON"), 5);
        set_video_mode(18);
    }
    void TearDown() override { unregister_fonts(); }

    static void text(int x, int y, const char* font, int colour, const char* s) {
        move_to(x, y);
        set_font(font);
        set_color(colour);
        draw_font_text(s);
    }
};

const FontFace& chosen(const char* options) {
    const int index = set_font(options);
    EXPECT_GE(index, 0) << options;
    return registered_fonts().at(static_cast<std::size_t>(std::max(index, 0)));
}

TEST_F(FontText, TheGameRequestsFindOurFonts) {
    struct Case {
        const char* options;
        const char* face;
        int height;
    };
    const Case cases[] = {
        {"vh100w50", "Velmoran Stroke", 100}, {"vh50w25", "Velmoran Stroke", 100}, {"rph15b", "Velmoran Sans", 15},
        {"rph28b", "Velmoran Sans", 28},      {"frh8w5b", "Velmoran Small", 8},    {"h28w16", "Velmoran Mono", 28},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        const FontFace& face = chosen(c.options);
        EXPECT_EQ(face.name, c.face);
        EXPECT_EQ(face.height, c.height);
    }
}

TEST_F(FontText, RasterTextIsDrawnPixelByPixelAndAdvances) {
    const FontFace& face = chosen("rph15b");
    move_to(10, 20);
    set_color(3);
    draw_font_text("Ag");
    const FontGlyph& a = *face.glyph('A');
    const FontGlyph& g = *face.glyph('g');
    EXPECT_EQ(current_position().x, 10 + a.width + g.width);
    EXPECT_EQ(current_position().y, 20);
    for (int y = 0; y < face.height; ++y)
        for (int x = 0; x < a.width + g.width; ++x) {
            const bool ink = x < a.width ? glyph_pixel(face, a, x, y) : glyph_pixel(face, g, x - a.width, y);
            ASSERT_EQ(screen_pixel(10 + x, 20 + y), ink ? 3 : 0) << x << "," << y;
        }
}

TEST_F(FontText, TextIsClippedAndPlacedRelativeToTheViewport) {
    const FontFace& face = chosen("rph28b");
    set_viewport(100, 100, 130, 115);
    set_color(14);
    move_to(-4, -6);
    draw_font_text("WWW");
    const FontGlyph& w = *face.glyph('W');
    int inside = 0;
    for (int y = 60; y < 160; ++y)
        for (int x = 60; x < 200; ++x) {
            const bool in_view = x >= 100 && x <= 130 && y >= 100 && y <= 115;
            const int gx = (x - 96) % w.width, gy = y - 94;
            const bool ink = in_view && glyph_pixel(face, w, gx, gy);
            ASSERT_EQ(screen_pixel(x, y), ink ? 14 : 0) << x << "," << y;
            inside += ink;
        }
    EXPECT_GT(inside, 20);
    EXPECT_EQ(current_position().x, -4 + 3 * w.width);

    // A vector text far larger than the screen costs no more than the
    // screen and stays inside the clip too.
    set_viewport(0, 0, 639, 479);
    set_clip_region(200, 200, 300, 300);
    set_font("vh1000w1000");
    move_to(-300, -400);
    draw_font_text("WMW");
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if ((x < 100 || x > 130 || y < 100 || y > 115) && (x < 200 || x > 300 || y < 200 || y > 300)) {
                ASSERT_EQ(screen_pixel(x, y), 0) << x << "," << y;
            }
}

TEST_F(FontText, WithoutFontFilesTheBuiltInGlyphsAreDrawn) {
    unregister_fonts();
    EXPECT_EQ(set_font("rph28b"), -1);
    set_color(5);
    move_to(30, 40);
    draw_font_text("A");
    EXPECT_EQ(current_position().x, 38);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(screen_pixel(30 + x, 40 + y), (text_glyphs['A'][y] & (0x80 >> x)) ? 5 : 0) << x << "," << y;
}

// The score and clock digits fit the fields the status bar gives them:
// two score digits end before the label at x 40, three clock digits
// within the field x 290..340 that the clock clears.
TEST_F(FontText, StatusBarNumbersFitTheirFields) {
    set_font("h28w16");
    move_to(5, 455);
    draw_font_text("99");
    EXPECT_LE(current_position().x, 40);
    move_to(290, 455);
    draw_font_text("999");
    EXPECT_LE(current_position().x, 341);
    for (int x = 341; x < 640; ++x)
        for (int y = 440; y < 480; ++y) ASSERT_EQ(screen_pixel(x, y), 0) << x << "," << y;
}

// The title as the title screen draws it: dark blue, then light blue one
// pixel right and down. Its strokes are solid, several pixels thick, with
// no dark seam running down inside a stroke (a pixel or three where two
// strokes meet is fine); the dark copy shows along upper and left edges.
TEST_F(FontText, TitleBannerIsSolidAndTwoToned) {
    text(92, 39, "vh100w50", 1, "VELMORAN");
    text(93, 40, "vh100w50", 9, "VELMORAN");
    auto seam = [](int x, int y) {
        return screen_pixel(x, y) == 1 && screen_pixel(x - 1, y) == 9 && screen_pixel(x + 1, y) == 9;
    };
    int light = 0, dark = 0, widest_run = 0, longest_seam = 0;
    for (int x = 80; x < 600; ++x) {
        int seam_run = 0;
        for (int y = 30; y < 150; ++y) {
            seam_run = seam(x, y) ? seam_run + 1 : 0;
            longest_seam = std::max(longest_seam, seam_run);
        }
    }
    for (int y = 30; y < 150; ++y) {
        int run = 0;
        for (int x = 80; x < 600; ++x) {
            const int c = screen_pixel(x, y);
            light += c == 9;
            dark += c == 1;
            run = c == 9 ? run + 1 : 0;
            widest_run = std::max(widest_run, run);
        }
    }
    EXPECT_GT(light, 8000);
    EXPECT_GT(dark, 800);
    EXPECT_LT(dark, light / 4);
    EXPECT_LE(longest_seam, 4);
    EXPECT_GE(widest_run, 8);
    // The word starts where it was put and spans most of the screen.
    EXPECT_GT(current_position().x, 500);
    EXPECT_LT(current_position().x, 600);
}

// Draws the texts of the title screen and the status bar in their fonts and
// keeps the picture beside the game directory for a look.
TEST_F(FontText, SampleSheet) {
    text(92, 39, "vh100w50", 1, "VELMORAN");
    text(93, 40, "vh100w50", 9, "VELMORAN");
    text(138, 140, "rph28b", 1, "Two ships, one star, one keyboard");
    text(201, 200, "vh50w25", 1, "VELMORAN");
    text(202, 201, "vh50w25", 9, "VELMORAN");
    text(226, 256, "rph15b", 1, "Two ships, one star, one keyboard");
    text(243, 300, "rph28b", 12, "Scores :");
    text(100, 340, "h28w16", 4, "12");
    text(500, 340, "h28w16", 4, "7");
    text(108, 400, "rph15b", 3, "Press (I)nstructions, (P)lay game, or (C)hange parameters");
    text(5, 455, "h28w16", 4, " 0");
    text(40, 455, "frh8w5b", 7, "Ammo");
    text(40, 468, "frh8w5b", 7, "Fuel");
    text(290, 455, "h28w16", 5, " 20");
    text(550, 455, "frh8w5b", 7, "Ammo");
    text(550, 468, "frh8w5b", 7, "Fuel");
    text(595, 455, "h28w16", 4, " 3");
    const fs::path sheet = fs::path(VELMORAN_GAME_DIR).parent_path() / "font_sheet.png";
    EXPECT_EQ(write_screen_png(sheet.string()), "");
}

}  // namespace
}  // namespace vm
