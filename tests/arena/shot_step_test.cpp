// One step of the shots: list surgery, wraps, expiry, and what a shot
// that meets a coloured pixel has struck.
#include <gtest/gtest.h>

#include <vector>

#include "arena/shots.h"
#include "arena_fixture.h"

namespace vm {
namespace {

class ShotStep : public ArenaTest {
protected:
    // A shot at the head of the shots in flight, as firing launches one.
    static Shot* add_shot(int x, int y, int vx, int vy, int life) {
        Shot* shot = launch_shot();
        shot->pos_x.place(static_cast<int16>(x));
        shot->pos_y.place(static_cast<int16>(y));
        shot->vx = static_cast<int16>(vx);
        shot->vy = static_cast<int16>(vy);
        shot->life = static_cast<int16>(life);
        return shot;
    }

    static std::vector<int> listed_rows() {
        std::vector<int> rows;
        for (const Shot& s : shots_in_flight()) rows.push_back(s.pos_y.pixel());
        return rows;
    }

    void SetUp() override {
        ArenaTest::SetUp();
        place(1, 10, 400);  // both ships far from the test shots
        place(2, 600, 400);
    }
};

TEST_F(ShotStep, RetiresAnyShotsOfAPassAndKeepsTheRestLinked) {
    // Lives in list order (head first); a life of 1 expires in this step.
    struct Case { const char* what; std::vector<int> lives; std::vector<int> kept; };
    const Case cases[] = {
        {"the head", {1, 9, 9}, {1, 2}},
        {"a middle shot", {9, 1, 9}, {0, 2}},
        {"the tail", {9, 9, 1}, {0, 1}},
        {"the head and a later shot", {1, 9, 1, 9}, {1, 3}},
        {"two heads in a row", {1, 1, 9}, {2}},
        {"every shot", {1, 1, 1}, {}},
        {"a spent shot", {9, -1, 9}, {0, 2}},
    };
    for (const auto& c : cases) {
        // Shot k flies on row 10 + k, so its row names it.
        for (int k = static_cast<int>(c.lives.size()) - 1; k >= 0; --k) add_shot(100, 10 + k, 256, 0, c.lives[k]);
        params.game_speed = 400;
        advance_shots();

        std::vector<int> expected;
        for (int k : c.kept) expected.push_back(10 + k);
        EXPECT_EQ(listed_rows(), expected) << c.what;
        const int retired = static_cast<int>(c.lives.size() - c.kept.size());
        EXPECT_EQ(params.game_speed, 400 + retired * params.cpu_speed) << c.what;
        reset_match_state();
        fill_direction_tables();
    }
}

TEST_F(ShotStep, AnEmptyListLeavesTheDrawingColourAlone) {
    set_color(7);
    advance_shots();
    EXPECT_EQ(current_color(), 7);
}

TEST_F(ShotStep, MovesWithTheFractionAndRedrawsItsPixel) {
    Shot* shot = add_shot(100, 50, 384, -128, 10);
    set_color(15);
    set_pixel(100, 50);
    advance_shots();
    EXPECT_EQ(shot->pos_x.pixel(), 101);
    EXPECT_EQ(shot->pos_x.fraction(), 128);
    EXPECT_EQ(shot->pos_y.pixel(), 49);
    EXPECT_EQ(shot->pos_y.fraction(), 128);
    EXPECT_EQ(shot->life, 9);
    EXPECT_EQ(screen_pixel(100, 50), 0);
    EXPECT_EQ(screen_pixel(101, 49), 15);

    // Less than a pixel per step: erased and redrawn on the same pixel, never self-struck.
    shot->vx = 100;
    shot->vy = 0;
    advance_shots();
    EXPECT_EQ(shot->pos_x.pixel(), 101);
    EXPECT_EQ(screen_pixel(101, 49), 15);
    EXPECT_EQ(shot->life, 8);
}

TEST_F(ShotStep, WrapsOncePerStepAndKeepsTheEdgesThemselves) {
    struct Case { int x, y, vx, vy; int wrapped_x, wrapped_y; };
    const Case cases[] = {
        {640, 100, 256, 0, 1, 100},  // 641 is drawn at 1
        {0, 100, -256, 0, 639, 100},
        {639, 100, 256, 0, 640, 100},  // 640 itself stays (outside the clip, so not drawn)
        {100, 450, 0, 256, 100, 1},
        {100, 0, 0, -256, 100, 449},
        {100, 449, 0, 256, 100, 450},
    };
    for (const auto& c : cases) {
        Shot* shot = add_shot(c.x, c.y, c.vx, c.vy, 10);
        advance_shots();
        EXPECT_EQ(shot->pos_x.pixel(), c.wrapped_x) << c.x << "," << c.y;
        EXPECT_EQ(shot->pos_y.pixel(), c.wrapped_y) << c.x << "," << c.y;
        EXPECT_EQ(shot->life, 9) << "a pixel outside the clip is no hit";
        if (c.wrapped_x < 640 && c.wrapped_y < 450) {
            EXPECT_EQ(screen_pixel(c.wrapped_x, c.wrapped_y), 15);
        }
        reset_match_state();
        fill_direction_tables();
        set_video_mode(18);
        use_playfield_clip();
    }
}

TEST_F(ShotStep, AnExpiredShotErasesItsPixelAndASpentOneLeavesTheScreen) {
    add_shot(200, 20, 256, 0, 1);
    add_shot(200, 30, 256, 0, -1);  // spent on something: its pixel is that thing's
    set_color(15);
    set_pixel(200, 20);
    set_color(9);
    set_pixel(200, 30);
    advance_shots();
    EXPECT_TRUE(shots_in_flight().empty());
    EXPECT_EQ(screen_pixel(200, 20), 0);
    EXPECT_EQ(screen_pixel(200, 30), 9);
    EXPECT_EQ(screen_pixel(201, 20), 0);
}

TEST_F(ShotStep, HitBoxesStarSquareAndColoursDecideWhatWasStruck) {
    // Ship 1's box is columns 101..118, rows 101..118; ship 2's 111..128, 106..123.
    place(1, 100, 100);
    place(2, 110, 105);
    struct Case { int x, y, colour; int struck; };
    const Case cases[] = {
        {115, 110, 3, 2}, {115, 110, 11, 2},  // in both boxes the colour decides
        {115, 110, 2, 1}, {115, 110, 10, 1},
        {115, 110, 15, 2}, {115, 110, 4, 2},  // any other colour: ship 2
        {105, 103, 3, 1},                     // in ship 1's box alone any colour is ship 1
        {125, 120, 2, 2},
        {101, 101, 7, 1}, {118, 101, 7, 1}, {101, 118, 7, 1},  // the box's corners
        {100, 101, 7, 0}, {101, 100, 7, 0},   // the picture's left column and top row
        {119, 104, 7, 0}, {110, 119, 7, 0},   // its three right columns and bottom rows ...
        {129, 110, 7, 0},
        {300, 300, 15, 0},                    // ... and open space: spent, no hit
    };
    for (const auto& c : cases)
        EXPECT_EQ(struck_ship(c.x, c.y, c.colour), c.struck) << c.x << "," << c.y << " colour " << c.colour;

    // The star square absorbs even where a hit box covers it; the star
    // picture's outer ring is not part of the square.
    place(2, 305, 215);
    EXPECT_EQ(struck_ship(311, 221, 11), 0);
    EXPECT_EQ(struck_ship(329, 239, 11), 0);
    EXPECT_EQ(struck_ship(310, 225, 11), 2);
}

TEST_F(ShotStep, AColouredPixelSpendsTheShotAndKeepsItsColour) {
    place(1, 100, 100);
    // In ship 1's box: struck, and destroyed (a fresh shot of speed 256 has strength above 1).
    add_shot(104, 110, 256, 0, 300);
    set_color(2);
    set_pixel(105, 110);
    // In open space: spent without a hit, like a shot meeting another shot.
    Shot* other = add_shot(400, 50, 256, 0, 300);
    set_color(15);
    set_pixel(401, 50);

    advance_shots();
    EXPECT_EQ(other->life, -1);
    EXPECT_EQ(shots_in_flight()[1].life, -1);
    EXPECT_EQ(screen_pixel(401, 50), 15) << "the other shot's pixel stays white";
    EXPECT_EQ(screen_pixel(400, 50), 0) << "the old pixel is erased";
    EXPECT_EQ(round_over, 1) << "the hit on ship 1 was handed over";
    EXPECT_EQ(players[2].score, 1);
    EXPECT_EQ(players[1].score, 0);

    advance_shots();  // spent shots go at their next step, without erasing
    EXPECT_TRUE(shots_in_flight().empty());
    EXPECT_EQ(screen_pixel(401, 50), 15);
}

}  // namespace
}  // namespace vm
