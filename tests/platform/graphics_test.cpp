// The screen operations: clipping, the viewport, pixels and pictures.
#include <gtest/gtest.h>

#include "platform/graphics.h"

namespace vm {
namespace {

// A w x h picture filled with one colour, in the four-plane layout.
ImageBuffer solid_picture(int w, int h, int colour) {
    ImageBuffer img;
    // Each plane row takes one bit per pixel rounded up to whole bytes, so a 22-pixel width gives
    // 3 bytes and a 22 x 22 picture needs 4 + 3 * 4 * 22 = 268 bytes, the figure image_size gives
    // for that rectangle.
    const int row = (w + 7) / 8;
    img.bytes.assign(4 + static_cast<std::size_t>(row) * 4 * h, 0);
    // The first four bytes hold width and height as little-endian 16-bit words.
    img.bytes[0] = static_cast<std::uint8_t>(w & 0xFF);
    img.bytes[1] = static_cast<std::uint8_t>(w >> 8);
    img.bytes[2] = static_cast<std::uint8_t>(h & 0xFF);
    img.bytes[3] = static_cast<std::uint8_t>(h >> 8);
    // Each picture row stores planes 0 to 3 in turn, with the leftmost pixel in each byte's high
    // bit; plane p is lit when the colour has bit p, so colour 10 lights planes 1 and 3.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int plane = 0; plane < 4; ++plane)
                if (colour & (1 << plane)) img.bytes[4 + (y * 4 + plane) * row + x / 8] |= 0x80 >> (x % 8);
    return img;
}

class Graphics : public ::testing::Test {
protected:
    // The tests expect set_pixel to report 0 for pixels they have not drawn, so each one starts
    // from a fresh mode 18 screen.
    void SetUp() override { set_video_mode(18); }
};

TEST_F(Graphics, SetPixelReturnsThePreviousColourOrMinusOneOutsideTheClip) {
    set_color(12);
    EXPECT_EQ(set_pixel(5, 5), 0);
    set_color(3);
    EXPECT_EQ(set_pixel(5, 5), 12);
    EXPECT_EQ(screen_pixel(5, 5), 3);

    set_clip_region(0, 0, 640, 450);  // the playfield: 640 acts as 639
    // The bottom edge 450 is inclusive, as the right edge 639 is.
    EXPECT_EQ(set_pixel(639, 450), 0);
    EXPECT_EQ(set_pixel(640, 10), -1);
    EXPECT_EQ(set_pixel(10, 451), -1);
    EXPECT_EQ(set_pixel(-1, 10), -1);
    EXPECT_EQ(screen_pixel(10, 451), 0);
}

TEST_F(Graphics, ClipEdgesAreInclusiveAndClamped) {
    set_clip_region(100, 100, 50, 60);  // corners in either order
    set_color(7);
    EXPECT_EQ(set_pixel(50, 60), 0);
    EXPECT_EQ(set_pixel(100, 100), 0);
    EXPECT_EQ(set_pixel(49, 80), -1);
    EXPECT_EQ(set_pixel(80, 101), -1);
    // Corners past the screen are clamped to 0..639 and 0..479.
    set_clip_region(-20, -20, 9999, 9999);
    EXPECT_EQ(set_pixel(0, 0), 0);
    EXPECT_EQ(set_pixel(639, 479), 0);
}

TEST_F(Graphics, ViewportMovesTheOriginAndClearsItsRectangleOnly) {
    set_color(5);
    set_pixel(289, 460);
    set_pixel(300, 460);
    // The viewport spans x 290 to 340 inclusive, so local x 51 (screen 341) falls outside it.
    set_viewport(290, 455, 340, 480);
    clear_screen(1);
    set_color(9);
    EXPECT_EQ(set_pixel(0, 0), 0);  // screen (290, 455)
    EXPECT_EQ(set_pixel(51, 0), -1);
    set_viewport(0, 0, 640, 480);
    EXPECT_EQ(screen_pixel(290, 455), 9);
    EXPECT_EQ(screen_pixel(300, 460), 0);  // cleared
    EXPECT_EQ(screen_pixel(289, 460), 5);  // outside, kept
}

TEST_F(Graphics, PutImageDrawsAllOrNothing) {
    const ImageBuffer ship = solid_picture(22, 22, 10);
    set_clip_region(0, 0, 640, 450);
    struct Case { int x, y; bool drawn; };
    // A 22-pixel ship at 618 covers 618 to 639 and at 429 covers 429 to 450; one pixel further
    // crosses the clip.
    const Case cases[] = {
        {0, 0, true}, {618, 429, true},  // right and bottom edges on 639 and 450
        {619, 100, false}, {100, 430, false}, {-1, 100, false}, {100, -1, false},
    };
    for (const auto& c : cases) {
        clear_screen(0);
        put_image(c.x, c.y, ship, PutMode::PSET);
        // Negative positions are read at 0 so the lookup stays on the screen; an undrawn case must
        // also leave every pixel dark.
        const int corner = screen_pixel(std::max(c.x, 0), std::max(c.y, 0));
        EXPECT_EQ(corner == 10, c.drawn) << c.x << "," << c.y;
        if (!c.drawn) {
            int lit = 0;
            for (int y = 0; y < kScreenHeight; ++y)
                for (int x = 0; x < kScreenWidth; ++x) lit += screen_pixel(x, y) != 0;
            EXPECT_EQ(lit, 0) << "partly drawn at " << c.x << "," << c.y;
        }
    }
}

TEST_F(Graphics, XorTwiceRestoresTheScreen) {
    set_color(3);
    set_pixel(12, 12);
    const ImageBuffer picture = solid_picture(9, 5, 10);
    put_image(10, 10, picture, PutMode::XOR);
    EXPECT_EQ(screen_pixel(12, 12), 3 ^ 10);
    EXPECT_EQ(screen_pixel(18, 14), 10);
    // Width 9 fills columns 10 to 18; the other 7 bits of each row's second byte are padding.
    EXPECT_EQ(screen_pixel(19, 14), 0);  // bits past the width are not drawn
    put_image(10, 10, picture, PutMode::XOR);
    EXPECT_EQ(screen_pixel(12, 12), 3);
    EXPECT_EQ(screen_pixel(18, 14), 0);
}

TEST_F(Graphics, PlanesWeighColoursOneTwoFourEight) {
    for (int colour = 0; colour < 16; ++colour) {
        put_image(0, 0, solid_picture(3, 1, colour), PutMode::PSET);
        EXPECT_EQ(screen_pixel(2, 0), colour);
    }
}

TEST_F(Graphics, PicturesWithBadSizeWordsOrShortBuffersDrawNothing) {
    ImageBuffer zero_width = solid_picture(8, 2, 15);
    zero_width.bytes[0] = 0;
    ImageBuffer too_wide = solid_picture(8, 2, 15);
    too_wide.bytes[0] = 0x01;
    // 0x4001 read as a little-endian word is 16385.
    too_wide.bytes[1] = 0x40;  // 16385
    ImageBuffer zero_height = solid_picture(8, 2, 15);
    zero_height.bytes[2] = 0;
    ImageBuffer truncated = solid_picture(8, 2, 15);
    // One byte short of the 4 + 1 * 4 * 2 = 12 bytes an 8 x 2 picture needs.
    truncated.bytes.resize(truncated.bytes.size() - 1);
    for (const ImageBuffer* img : {&zero_width, &too_wide, &zero_height, &truncated}) {
        put_image(0, 0, *img, PutMode::PSET);
        EXPECT_EQ(screen_pixel(0, 0), 0);
    }
}

TEST(ImageSize, CoversTheRectangleInEitherOrder) {
    EXPECT_EQ(image_size(0, 0, 21, 21), 268);
    // 31 x 31 pixels need 4-byte plane rows: 4 + 4 * 4 * 31 = 500; 29 x 29 gives 4 + 16 * 29 =
    // 468, and 21 x 21 gives 4 + 12 * 21 = 256.
    EXPECT_EQ(image_size(94, 94, 124, 124), 500);
    EXPECT_EQ(image_size(95, 95, 123, 123), 468);
    EXPECT_EQ(image_size(200, 200, 220, 220), 256);
    EXPECT_EQ(image_size(21, 21, 0, 0), 268);
}

}  // namespace
}  // namespace vm
