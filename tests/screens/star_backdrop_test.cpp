// The star backdrop: 120 stars, each from three or four draws in a fixed order.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "arena/random.h"
#include "platform/graphics.h"
#include "screens/title.h"

namespace vm {
namespace {

std::vector<std::uint8_t> screen() { return {screen_pixels(), screen_pixels() + kScreenWidth * kScreenHeight}; }

// What the backdrop must look like for a seed: x, y and a shade from three
// draws; a fourth draw picks the colour only for shades 2 to 4.
std::vector<std::uint8_t> expected_backdrop(std::uint32_t seed) {
    seed_random(seed);
    std::vector<std::uint8_t> pixels(kScreenWidth * kScreenHeight, 0);
    for (int star = 0; star < 120; ++star) {
        const int x = static_cast<int>(next_random() * (640.0 / 32767));
        const int y = static_cast<int>(next_random() * (480.0 / 32767));
        const int shade = static_cast<int>(next_random() * (4.0 / 32767));
        const int colour = shade == 0 ? 7 : shade == 1 ? 15 : static_cast<int>(next_random() * (15.0 / 32767));
        if (x < kScreenWidth && y < kScreenHeight) pixels[y * kScreenWidth + x] = static_cast<std::uint8_t>(colour);
    }
    return pixels;
}

TEST(StarBackdrop, DrawsTheStarsOfItsDrawsInOrder) {
    for (const std::uint32_t seed : {1u, 77u, 123456u}) {
        clear_screen(0);
        set_clip_region(0, 0, 639, 479);
        seed_random(seed);
        draw_star_backdrop();
        const auto drawn = screen();
        EXPECT_EQ(drawn, expected_backdrop(seed)) << "seed " << seed;
        int lit = 0;
        for (const auto c : drawn) lit += c != 0;
        EXPECT_LE(lit, 120);
        EXPECT_GT(lit, 60);
    }
}

TEST(StarBackdrop, StaysInsideTheClipRegion) {
    clear_screen(0);
    set_clip_region(0, 0, 319, 239);
    seed_random(5);
    draw_star_backdrop();
    set_clip_region(0, 0, 639, 479);
    const auto drawn = screen();
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 320; x < kScreenWidth; ++x) ASSERT_EQ(drawn[y * kScreenWidth + x], 0) << x << "," << y;
    for (int y = 240; y < kScreenHeight; ++y)
        for (int x = 0; x < 320; ++x) ASSERT_EQ(drawn[y * kScreenWidth + x], 0) << x << "," << y;
}

}  // namespace
}  // namespace vm
