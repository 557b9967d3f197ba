// What the screen reports as drawn since the last present: every pixel
// written is covered, far-apart drawings stay apart, and a take empties it.
#include <gtest/gtest.h>

#include <random>

#include "platform/graphics.h"

namespace vm {
namespace {

class DirtyTiles : public ::testing::Test {
protected:
    // Drains whatever the mode change and earlier drawing left marked, so each test sees only its
    // own drawing.
    void SetUp() override {
        set_video_mode(18);
        std::vector<DirtyRect> discard;
        take_dirty_rects(discard);
    }
    static std::vector<DirtyRect> take() {
        std::vector<DirtyRect> rects;
        take_dirty_rects(rects);
        return rects;
    }
    static long area(const std::vector<DirtyRect>& rects) {
        long a = 0;
        // Rectangle bounds are inclusive, hence the +1 on each side.
        for (const auto& r : rects) a += static_cast<long>(r.x2 - r.x1 + 1) * (r.y2 - r.y1 + 1);
        return a;
    }
    static bool covered(const std::vector<DirtyRect>& rects, int x, int y) {
        for (const auto& r : rects)
            if (x >= r.x1 && x <= r.x2 && y >= r.y1 && y <= r.y2) return true;
        return false;
    }
};

TEST_F(DirtyTiles, TwoShipsAndTheStatusBarStayThreeSmallRectangles) {
    set_color(10);
    // Two 22-pixel squares far apart, plus a line at row 462, must stay three separate rectangles
    // rather than one box spanning them.
    for (int y = 100; y < 122; ++y)  // a ship at the left, one at the right
        for (int x = 10; x < 32; ++x) {
            set_pixel(x, y);
            set_pixel(x + 600, y + 250);
        }
    move_to(0, 0);
    for (int x = 80; x < 280; ++x) set_pixel(x, 462);  // a gauge line
    const auto rects = take();
    ASSERT_EQ(rects.size(), 3u);
    // The three rectangles together may cover no more than three 48-by-48 areas. The + 0L makes
    // the bound long to match area's type.
    EXPECT_LE(area(rects), 3 * 48 * 48 + 0L) << "not the whole screen between them";
    for (const auto& r : rects) {
        // Rectangles snap to tiles: the left edge is a tile multiple, and the bottom edge is the
        // last row of a tile.
        EXPECT_EQ(r.x1 % kDirtyTile, 0);
        EXPECT_EQ((r.y2 + 1) % kDirtyTile, 0);
        EXPECT_FALSE(r.empty);
    }
    EXPECT_TRUE(take().empty()) << "taken";
}

TEST_F(DirtyTiles, EveryWrittenPixelIsCoveredAndRectanglesNeverOverlap) {
    // A fixed seed keeps the 300 pixels the same on every run.
    std::mt19937 random(7);
    std::vector<std::pair<int, int>> written;
    set_color(12);
    for (int i = 0; i < 300; ++i) {
        const int x = static_cast<int>(random() % kScreenWidth), y = static_cast<int>(random() % kScreenHeight);
        set_pixel(x, y);
        written.emplace_back(x, y);
    }
    const auto rects = take();
    for (const auto& [x, y] : written) EXPECT_TRUE(covered(rects, x, y)) << x << "," << y;
    for (std::size_t i = 0; i < rects.size(); ++i)
        for (std::size_t j = i + 1; j < rects.size(); ++j) {
            const auto &a = rects[i], &b = rects[j];
            // Inclusive rectangles are disjoint when one lies wholly left of, right of, above or
            // below the other.
            EXPECT_TRUE(a.x2 < b.x1 || b.x2 < a.x1 || a.y2 < b.y1 || b.y2 < a.y1) << i << " and " << j;
        }
}

TEST_F(DirtyTiles, ClearingTheScreenIsOneRectangleAndTheBoxFollowsTiles) {
    clear_screen(0);
    const auto rects = take();
    ASSERT_EQ(rects.size(), 1u);
    // A clear touches every pixel, so it gives one full-screen rectangle.
    EXPECT_EQ(area(rects), static_cast<long>(kScreenWidth) * kScreenHeight);

    set_color(1);
    set_pixel(17, 40);
    set_pixel(300, 33);
    // take_dirty_rect gives one box over all marked tiles. The pixels (17,40) and (300,33) round
    // out to 16 and 32 at the top left and to 303 and 47 at the bottom right.
    const DirtyRect box = take_dirty_rect();
    EXPECT_FALSE(box.empty);
    EXPECT_EQ(box.x1, 16);
    EXPECT_EQ(box.y1, 32);
    EXPECT_EQ(box.x2, 303);
    EXPECT_EQ(box.y2, 47);
    EXPECT_TRUE(take_dirty_rect().empty);
}

}  // namespace
}  // namespace vm
