// Text drawn with our font files, as the screens draw it.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/fonts.h"
#include "platform/graphics.h"
#include "platform/png_file.h"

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
