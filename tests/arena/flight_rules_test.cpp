// Ship flight: turning, thrust and its exhaust, the wrap and the contact tests.
#include <gtest/gtest.h>

#include "arena/flight.h"
#include "arena/gauges.h"
#include "arena_fixture.h"
#include "platform/backend.h"

namespace vm {
namespace {

// Adds nothing to ArenaTest, so each test starts from a reset match with full ammo and fuel,
// fuel_scale 2.0 and the playfield clip in force.
class Flight : public ArenaTest {};

TEST_F(Flight, TurnsWrapUnevenly) {
    struct Case { int from, left, right; };
    // Headings run 0 to 32 but unevenly: turning right from 31 reaches 32 and from 32 jumps to 0,
    // while turning left from 0 goes straight to 31.
    const Case cases[] = {{0, 31, 1}, {31, 30, 32}, {32, 31, 0}, {16, 15, 17}};
    for (const auto& c : cases) {
        players[1].dir = static_cast<int16>(c.from);
        rotate_left(1);
        EXPECT_EQ(players[1].dir, c.left) << "left from " << c.from;
        players[1].dir = static_cast<int16>(c.from);
        rotate_right(1);
        EXPECT_EQ(players[1].dir, c.right) << "right from " << c.from;
    }
}

TEST_F(Flight, ThrustAddsTheTruncatedHeadingAndBoundsEachComponent) {
    struct Case { const char* what; int dir, vx, vy, max_speed; int want_vx, want_vy; };
    // Each thrust adds the truncated products of the heading's cosine and sine with 90, e.g.
    // heading 4 gives 63 per axis, so a second thrust reaches 126; 1250 + 90 = 1340 is cut back to
    // 1280 on each axis independently.
    const Case cases[] = {
        {"heading 0", 0, 0, 0, 1280, 90, 0},
        {"heading 4", 4, 0, 0, 1280, 63, 63},
        {"a second thrust at heading 4", 4, 63, 63, 1280, 126, 126},
        {"heading 8: the tiny cosine truncates to 0", 8, 0, 0, 1280, 0, 90},
        {"heading 32 as 0", 32, 0, 0, 1280, 90, 0},
        {"up to max_speed", 0, 1250, 0, 1280, 1280, 0},
        {"down to -max_speed", 16, -1250, 0, 1280, -1280, 0},
        {"each component on its own", 4, 1250, 1250, 1280, 1280, 1280},
        {"max_speed 0 never moves", 4, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        params.max_speed = static_cast<int16>(c.max_speed);
        place(1, 200, 200);
        players[1].dir = static_cast<int16>(c.dir);
        players[1].vx = static_cast<int16>(c.vx);
        players[1].vy = static_cast<int16>(c.vy);
        thrust(1);
        EXPECT_EQ(players[1].vx, c.want_vx) << c.what;
        EXPECT_EQ(players[1].vy, c.want_vy) << c.what;
    }
}

TEST_F(Flight, ThrustErasesTheSpentUnitOfTheFuelGauge) {
    // fuel 100, scale 2.0: the unit spent at n owns gauge pixels 2n - 2 and 2n - 1.
    struct Case { int player, fuel_left; int first_x, last_x; };
    // Player 1's gauge spans 80 to 279, so unit 100 owns 80 + 198 and 80 + 199, i.e. 278 and 279;
    // player 2's gauge is mirrored as 620 - x, giving 341 and 342 for the same unit and 539 and
    // 540 for unit 1.
    const Case cases[] = {{1, 100, 278, 279}, {1, 1, 80, 81}, {2, 100, 341, 342}, {2, 1, 539, 540}};
    for (const auto& c : cases) {
        // The full gauge is repainted in colour 10 under the whole-screen clip before every case,
        // then the fixture's playfield clip is put back for thrust.
        set_video_mode(18);
        use_whole_screen_clip();
        set_color(10);
        for (int i = 0; i < kGaugePixels; ++i) set_pixel(gauge_x(c.player, i), kFuelGaugeRow);
        use_playfield_clip();
        players[c.player].fuel_left = static_cast<int16>(c.fuel_left);
        thrust(c.player);
        EXPECT_EQ(players[c.player].fuel_left, c.fuel_left - 1);
        // Scanning 78 to 282 (mirrored for player 2) also checks that the pixels just past each
        // end of the gauge stay black.
        for (int x = 78; x <= 282; ++x) {
            const int gx = c.player == 1 ? x : 620 - x;
            const bool erased = gx >= c.first_x && gx <= c.last_x;
            const bool on_gauge = c.player == 1 ? gx >= 80 && gx <= 279 : gx >= 341 && gx <= 540;
            EXPECT_EQ(screen_pixel(gx, kFuelGaugeRow), on_gauge && !erased ? 10 : 0)
                << "player " << c.player << " n " << c.fuel_left << " x " << gx;
        }
    }
}

// Records what the screen showed while the exhaust was waited for.
class WatchingBackend : public Backend {
public:
    void open_display() override {}
    void close_display() override {}
    void frame_done() override {}
    void wait_for_input() override {}
    // Copies the whole screen at the moment of the wait, so the test can see the flame that is
    // gone again once thrust returns.
    void exhaust_wait(int rounds) override {
        ++waits;
        this->rounds = rounds;
        shown = std::vector<std::uint8_t>(screen_pixels(), screen_pixels() + kScreenWidth * kScreenHeight);
    }
    void beep() override {}
    int waits = 0, rounds = 0;
    std::vector<std::uint8_t> shown;
};

TEST_F(Flight, TheExhaustShowsDuringTheWaitAndLeavesNoTrace) {
    use_game_data();
    WatchingBackend watch;
    set_backend(&watch);
    for (int p = 1; p <= 2; ++p) {
        place(p, 200 * p, 100);
        players[p].dir = 6;
        put_image(200 * p, 100, ship_pictures[p][6], PutMode::XOR);
    }
    const auto before = screen();
    thrust(2);
    EXPECT_EQ(watch.waits, 1);
    EXPECT_EQ(watch.rounds, 25) << "cpu_speed rounds";
    // Only 400 and 100 XOR placements happen here; an unchanged screen shows the flame was XORed
    // on and then off again.
    EXPECT_EQ(screen(), before) << "the flame is gone again";
    // What was shown: player 2's flame XORed 4 pixels up and left of the ship.
    put_image(396, 96, exhaust_pictures[2][6], PutMode::XOR);
    EXPECT_NE(screen(), before);
    EXPECT_EQ(watch.shown, screen());
    put_image(396, 96, exhaust_pictures[2][6], PutMode::XOR);

    // No wait at all with cpu_speed 0, and no exhaust at x 2 (it would cross the edge).
    params.cpu_speed = 0;
    place(1, 2, 100);
    const auto edge_before = screen();
    thrust(1);
    EXPECT_EQ(watch.waits, 1);
    EXPECT_EQ(screen(), edge_before);
    // Unhooks the stack-local backend before it goes out of scope.
    set_backend(nullptr);
}

TEST_F(Flight, NoFuelNoThrust) {
    players[1].fuel_left = 0;
    players[1].dir = 0;
    set_color(9);
    const auto before = screen();
    // An empty tank returns before anything is drawn: the velocity, fuel, drawing colour and
    // screen all stay as they were.
    thrust(1);
    EXPECT_EQ(players[1].vx, 0);
    EXPECT_EQ(players[1].fuel_left, 0);
    EXPECT_EQ(current_color(), 9);
    EXPECT_EQ(screen(), before);
}

TEST_F(Flight, MotionWrapsThePixelWordOncePerFrame) {
    struct Case { int x, y, vx, vy; int want_x, want_y; };
    // A coordinate wraps only once it passes 640 or 450 (subtracting 640 or 449) or drops below 0
    // (adding 640 or 450), so 640 and 450 themselves are kept.
    const Case cases[] = {
        {639, 100, 256, 0, 640, 100},  // 640 itself stays
        {640, 100, 256, 0, 1, 100},
        {0, 100, -256, 0, 639, 100},
        {100, 449, 0, 256, 100, 450},
        {100, 450, 0, 256, 100, 1},
        {100, 0, 0, -256, 100, 449},
    };
    for (const auto& c : cases) {
        place(1, c.x, c.y);
        place(2, 300, 300);
        // Placement zeroes the fraction, so the extra 7 must remain the fraction after the move,
        // showing that the wrap changes only the pixel word.
        players[1].vx = static_cast<int16>(c.vx + 7);  // a fraction rides along
        players[1].vy = static_cast<int16>(c.vy + 7);
        move_ships();
        EXPECT_EQ(players[1].pos_x.pixel(), c.want_x) << c.x << "," << c.y;
        EXPECT_EQ(players[1].pos_y.pixel(), c.want_y) << c.x << "," << c.y;
        EXPECT_EQ(players[1].pos_x.fraction(), 7);
        EXPECT_EQ(players[1].pos_y.fraction(), 7);
        EXPECT_EQ(round_over, 0);
    }
}

TEST_F(Flight, StarZoneAndShipContact) {
    struct Star { int x, y; bool touches; };
    // The star zone is strictly between 300 and 320 across and between 210 and 230 down; ships
    // touch within 11 pixels on an axis, with no wrap across the screen edge.
    const Star stars[] = {{301, 211, true}, {319, 229, true}, {300, 220, false},
                          {320, 220, false}, {310, 210, false}, {310, 230, false}};
    for (const auto& s : stars) EXPECT_EQ(in_star_zone(s.x, s.y), s.touches) << s.x << "," << s.y;

    struct Ships { int x1, y1, x2, y2; bool touch; };
    const Ships ships[] = {{100, 50, 111, 50, true}, {100, 50, 112, 50, false}, {111, 50, 100, 50, true},
                           {100, 50, 100, 61, true}, {100, 50, 100, 38, false}, {0, 50, 639, 50, false}};
    for (const auto& s : ships) EXPECT_EQ(ships_touch(s.x1, s.y1, s.x2, s.y2), s.touch) << s.x1 << " " << s.x2;
}

TEST_F(Flight, AtMostOneContactPerFrameInItsOrder) {
    struct Case { const char* what; int x1, y1, x2, y2; int score1, score2; };
    // Ship 1's star test comes first, then ship 2's, then the collision, and the first contact
    // ends the frame: in the second case ship 2 is 10 pixels away yet only ship 1 is struck.
    const Case cases[] = {
        {"both in the star zone: ship 1 only", 305, 215, 310, 220, 0, 1},
        {"ship 1 in the zone and touching: ship 1 only", 305, 220, 305, 230, 0, 1},
        {"ship 2 in the zone", 100, 100, 305, 215, 1, 0},
        {"the ships collide", 100, 100, 105, 105, 1, 1},
    };
    for (const auto& c : cases) {
        // The strike in the previous case set these, so they are cleared first.
        players[1].score = players[2].score = 0;
        round_over = 0;
        place(1, c.x1, c.y1);
        place(2, c.x2, c.y2);
        move_ships();
        EXPECT_EQ(round_over, 1) << c.what;
        EXPECT_EQ(players[1].score, c.score1) << c.what;
        EXPECT_EQ(players[2].score, c.score2) << c.what;
    }
}

}  // namespace
}  // namespace vm
