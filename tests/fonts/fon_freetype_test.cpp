// Our .FON reader against FreeType's, face by face and glyph by glyph, on
// our own font files and on the bitmap fonts of Debian's Wine package.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/fon_read.h"

namespace vm {
namespace {

namespace fs = std::filesystem;

// The game's fonts come from the folder set at build time; Wine's come from the folder where the
// fonts-wine package puts them.
const fs::path kGameDir = VELMORAN_GAME_DIR;
const fs::path kWineFonts = "/usr/share/wine/fonts";

// Reads the whole file into memory and passes it to read_fon together with the bare file name.
FonFile read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    return read_fon(bytes.data(), bytes.size(), path.filename().string());
}

class FreeType : public ::testing::Test {
protected:
    // Each test gets its own FreeType library, which TearDown releases after the test has closed
    // its faces.
    void SetUp() override { ASSERT_EQ(FT_Init_FreeType(&library), 0); }
    void TearDown() override { FT_Done_FreeType(library); }

    // Every face of the file, each glyph compared bit for bit.
    void expect_same_fonts(const fs::path& path) {
        SCOPED_TRACE(path.string());
        const FonFile ours = read_file(path);
        ASSERT_EQ(ours.error, "");
        FT_Face probe;
        // Face index -1 asks FreeType only for num_faces; the probe face is closed right away.
        ASSERT_EQ(FT_New_Face(library, path.c_str(), -1, &probe), 0);
        const long count = probe->num_faces;
        FT_Done_Face(probe);
        // Asserting equal counts first keeps ours.faces[i] in range in the loop below.
        ASSERT_EQ(static_cast<std::size_t>(count), ours.faces.size());

        for (long i = 0; i < count; ++i) {
            const FontFace& face = ours.faces[static_cast<std::size_t>(i)];
            SCOPED_TRACE("face " + std::to_string(i) + " " + face.name);
            FT_Face ft;
            ASSERT_EQ(FT_New_Face(library, path.c_str(), i, &ft), 0);
            EXPECT_EQ(std::string(ft->family_name), face.name);
            ASSERT_EQ(ft->num_fixed_sizes, 1);
            // FreeType counts the external leading into a size's height.
            EXPECT_EQ(ft->available_sizes[0].height, face.height + face.external_leading);
            EXPECT_EQ(ft->available_sizes[0].width, face.avg_width);
            // Selecting the single fixed size fills size->metrics. Its ascender is in 26.6 fixed
            // point, hence the shift by 6: 832 becomes 13.
            ASSERT_EQ(FT_Select_Size(ft, 0), 0);
            EXPECT_EQ(ft->size->metrics.ascender >> 6, face.ascent);
            // FreeType's glyph 1 is the first character.
            for (int code = face.first_char; code <= face.last_char; ++code) {
                // Our glyphs are stored from first_char on. So code first_char+3 is glyphs[3], and
                // in FreeType it is index 4.
                const FontGlyph& glyph = face.glyphs[static_cast<std::size_t>(code - face.first_char)];
                const auto index = static_cast<FT_UInt>(code - face.first_char + 1);
                if (glyph.width == 0) {
                    // An empty glyph: FreeType declines to load it; we draw
                    // nothing and do not advance.
                    if (FT_Load_Glyph(ft, index, FT_LOAD_DEFAULT) == 0) {
                        // If FreeType does load an empty glyph, it must come out zero pixels wide.
                        EXPECT_EQ(ft->glyph->bitmap.width, 0u);
                    }
                    continue;
                }
                // ASSERT leaves expect_same_fonts at the first glyph FreeType cannot load, since
                // the slot would then hold nothing to compare.
                ASSERT_EQ(FT_Load_Glyph(ft, index, FT_LOAD_DEFAULT), 0)
                    << "code " << code;
                const FT_GlyphSlot slot = ft->glyph;
                ASSERT_EQ(slot->format, FT_GLYPH_FORMAT_BITMAP);
                EXPECT_EQ(slot->advance.x >> 6, glyph.width) << "code " << code;
                // Width and rows are asserted, not merely expected, because the pixel loop indexes
                // FreeType's bitmap by our width and height.
                ASSERT_EQ(static_cast<int>(slot->bitmap.width), glyph.width) << "code " << code;
                ASSERT_EQ(static_cast<int>(slot->bitmap.rows), face.height) << "code " << code;
                int differences = 0;
                for (int y = 0; y < face.height; ++y)
                    for (int x = 0; x < glyph.width; ++x) {
                        const unsigned char* row = slot->bitmap.buffer + y * slot->bitmap.pitch;
                        // FreeType's mono bitmaps pack eight pixels per byte with the leftmost in
                        // the high bit. For x = 10 that means byte 1 under mask 0x80 >> 2 = 0x20,
                        // and each row starts pitch bytes after the previous one.
                        const bool theirs = (row[x / 8] & (0x80 >> (x % 8))) != 0;
                        differences += theirs != glyph_pixel(face, glyph, x, y);
                    }
                // Counting mismatches gives one failure per glyph rather than one per pixel.
                EXPECT_EQ(differences, 0) << "code " << code;
            }
            FT_Done_Face(ft);
        }
    }

    FT_Library library = nullptr;
};

TEST_F(FreeType, ReportsTheSizesWeWroteInOurRasterFonts) {
    struct Expected {
        const char* file;
        const char* family;
        std::vector<std::pair<int, int>> sizes;  // height, average width
    };
    const Expected files[] = {
        {"VMSANS.FON", "Velmoran Sans", {{15, 0}, {28, 0}}},
        {"VMMONO.FON", "Velmoran Mono", {{28, 16}}},
        {"VMSMALL.FON", "Velmoran Small", {{8, 5}}},
    };
    for (const Expected& expected : files) {
        SCOPED_TRACE(expected.file);
        const fs::path path = kGameDir / expected.file;
        FT_Face probe;
        ASSERT_EQ(FT_New_Face(library, path.c_str(), -1, &probe), 0);
        // Each face of these files holds one size, so the file's face count must equal the number
        // of listed sizes.
        ASSERT_EQ(probe->num_faces, static_cast<long>(expected.sizes.size()));
        FT_Done_Face(probe);
        for (std::size_t i = 0; i < expected.sizes.size(); ++i) {
            FT_Face ft;
            ASSERT_EQ(FT_New_Face(library, path.c_str(), static_cast<long>(i), &ft), 0);
            EXPECT_EQ(std::string(ft->family_name), expected.family);
            ASSERT_EQ(ft->num_fixed_sizes, 1);
            EXPECT_EQ(ft->available_sizes[0].height, expected.sizes[i].first);
            // A width of 0 in the table skips the width check, as for both sizes of Velmoran Sans.
            if (expected.sizes[i].second) {
                EXPECT_EQ(ft->available_sizes[0].width, expected.sizes[i].second);
            }
            FT_Done_Face(ft);
        }
    }
}

TEST_F(FreeType, AgreesWithOurReaderOnOurRasterFonts) {
    for (const char* file : {"VMSANS.FON", "VMMONO.FON", "VMSMALL.FON"}) expect_same_fonts(kGameDir / file);
}

TEST_F(FreeType, AgreesWithOurReaderOnWineFonts) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(kWineFonts))
        if (entry.path().extension() == ".fon") files.push_back(entry.path());
    // Fewer than ten .fon files is taken as the package being absent, and the test fails instead
    // of passing on nothing.
    ASSERT_GE(files.size(), 10u) << "fonts-wine is not installed";
    // directory_iterator gives no order, so sorting keeps the order of files, and of failures, the
    // same on every run.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) expect_same_fonts(file);
}

}  // namespace
}  // namespace vm
