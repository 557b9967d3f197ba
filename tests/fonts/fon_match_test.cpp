// Choosing a font: the option letters and the matching rule, as a table of
// requests against a small fixed set of fonts.
#include <gtest/gtest.h>

#include "platform/fon_match.h"

namespace vm {
namespace {

FontFace face(const char* name, bool vector, bool fixed, int height, int avg_width) {
    FontFace f;
    f.name = name;
    f.vector = vector;
    f.fixed_pitch = fixed;
    f.height = height;
    f.avg_width = avg_width;
    return f;
}

// In registration order.
const std::vector<FontFace> kFonts = {
    face("Alpha", false, false, 15, 7),   // 0
    face("Alpha", false, false, 28, 14),  // 1
    face("Mono", false, true, 28, 16),    // 2
    face("Small", false, true, 8, 5),     // 3
    face("Stroke", true, false, 100, 60), // 4
};

TEST(FontMatching, RequestsAgainstAFixedSetOfFonts) {
    struct Case {
        const char* options;
        int index;
        bool matched;
        int height, width;
    };
    const Case cases[] = {
        // The game's requests.
        {"rph15b", 0, true, 15, 7},
        {"rph28b", 1, true, 28, 14},
        {"frh8w5b", 3, true, 8, 5},
        {"h28w16", 2, true, 28, 16},  // an exact raster font before a scaled vector one
        {"vh100w50", 4, true, 100, 50},
        {"vh50w25", 4, true, 50, 25},
        {"VH50W25", 4, true, 50, 25},
        // Vector fonts scale; a lone height or width keeps the proportions.
        {"v", 4, true, 100, 60},
        {"vh30", 4, true, 30, 18},
        {"vw30", 4, true, 50, 30},
        {"h28w16p", 4, true, 28, 16},  // no proportional raster font of that width
        // Raster fonts: exact, or with b the nearest height, then width.
        {"rph20b", 0, true, 15, 7},
        {"rph22b", 1, true, 28, 14},
        {"rfh27w15b", 2, true, 28, 16},
        {"rh28w15b", 1, true, 28, 14},
        {"r", 0, true, 15, 7},
        {"f", 2, true, 28, 16},
        {"", 0, true, 15, 7},
        // Names, any case; an unclosed quote runs to the end.
        {"t'alpha'h28", 1, true, 28, 14},
        {"t'Mono", 2, true, 28, 16},
        {"t h8", 3, true, 8, 5},  // t without a quoted name is ignored
        {"h15 x, y; z!", 0, true, 15, 7},
        // No match: the best fit over every font, filters dropped.
        {"rph20", 4, false, 20, 12},
        {"t'Alpha'h20", 4, false, 20, 12},
        {"t'nobody'", 0, false, 15, 7},
        {"rph28w16", 2, false, 28, 16},
        // Sizes beyond any screen are taken as the largest.
        {"vh99999", 4, true, kMaxFontSize, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        const FontChoice choice = choose_font(kFonts, parse_font_options(c.options));
        EXPECT_EQ(choice.index, c.index);
        EXPECT_EQ(choice.matched, c.matched);
        EXPECT_EQ(choice.height, c.height);
        EXPECT_EQ(choice.width, c.width);
    }
}

TEST(FontMatching, WithNoFontsTheBuiltInGlyphsStandIn) {
    for (const char* options : {"rph15b", "vh100w50", "t'Alpha'", ""}) {
        SCOPED_TRACE(options);
        const FontChoice choice = choose_font({}, parse_font_options(options));
        EXPECT_EQ(choice.index, -1);
        EXPECT_FALSE(choice.matched);
        EXPECT_EQ(choice.height, 16);
        EXPECT_EQ(choice.width, 8);
    }
}

TEST(FontMatching, OptionLettersAreReadInAnyCaseAndTheLastOneCounts) {
    const FontRequest r = parse_font_options("T'My Font'H15W7FPVRB");
    EXPECT_TRUE(r.has_name);
    EXPECT_EQ(r.name, "My Font");
    EXPECT_EQ(r.height, 15);
    EXPECT_EQ(r.width, 7);
    EXPECT_EQ(r.pitch, 'p');
    EXPECT_EQ(r.type, 'r');
    EXPECT_TRUE(r.best_fit);

    const FontRequest none = parse_font_options(nullptr);
    EXPECT_FALSE(none.has_name);
    EXPECT_EQ(none.height, 0);
    EXPECT_EQ(none.type, 0);
    EXPECT_FALSE(none.best_fit);
}

}  // namespace
}  // namespace vm
