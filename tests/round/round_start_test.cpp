// A round as it opens, and the match clock.
#include <gtest/gtest.h>

#include "play.h"

namespace vt {
namespace {

// Checks a kApart round after its first frame: first each ship's state, then the screenshot's
// gauges, playfield and status bar.
TEST(RoundStart, ShipsGaugesStarAndStatusBar) {
    // The asserts fix both starting rows, so the ship boxes checked further down stay where this
    // test expects them.
    const auto [y1, y2] = start_heights(kApart);
    ASSERT_EQ(y1, 97);
    ASSERT_EQ(y2, 337);
    const Play play("frames 1\nstate s.json\nscreenshot s.png\n", kApart);
    const auto s = play.state("s.json");
    struct Expect { int x, y, dir; };
    // Ship 1 starts at the left edge at heading 0, and ship 2 at the right edge at heading 16.
    const Expect ships[2] = {{10, y1, 0}, {609, y2, 16}};
    for (int p = 1; p <= 2; ++p) {
        const auto& ship = s["players"][p - 1];
        const Expect& e = ships[p - 1];
        EXPECT_EQ(ship["x"], e.x);
        EXPECT_EQ(ship["y"], e.y);
        EXPECT_EQ(ship["x_fraction"], 0);
        EXPECT_EQ(ship["y_fraction"], 0);
        EXPECT_EQ(ship["dir"], e.dir);
        EXPECT_EQ(ship["drawn_x"], e.x);
        EXPECT_EQ(ship["drawn_y"], e.y);
        EXPECT_EQ(ship["drawn_dir"], e.dir);
        EXPECT_EQ(ship["vx"], 0);
        EXPECT_EQ(ship["vy"], 0);
        EXPECT_EQ(ship["ammo_left"], 50);
        EXPECT_EQ(ship["fuel_left"], 100);
    }
    EXPECT_EQ(s["round_over"], 0);

    const Picture shot = play.screen("s.png");
    // Full gauges: red outer end, yellow, green toward the middle.
    for (int i = 0; i < 200; ++i) {
        // The colour depends on the distance i from the gauge's outer end. For example, i 30 is
        // still colour 12, i 31 is 14, and i 81 onward is 10.
        const int colour = i <= 30 ? 12 : i <= 80 ? 14 : 10;
        // Each gauge is 200 pixels long. Player 1's runs rightward from x 80 and player 2's runs
        // leftward from x 540. Both are checked on rows 461 and 473.
        for (int row : {461, 473}) {
            ASSERT_EQ(shot.at(80 + i, row), colour) << "player 1, i " << i << " row " << row;
            ASSERT_EQ(shot.at(540 - i, row), colour) << "player 2, i " << i << " row " << row;
        }
    }
    // The pixel just past each end of the gauges stays dark: x 79 and 280 for player 1, x 340 and
    // 541 for player 2.
    EXPECT_EQ(shot.at(79, 461), 0);
    EXPECT_EQ(shot.at(280, 461), 0);
    EXPECT_EQ(shot.at(340, 473), 0);
    EXPECT_EQ(shot.at(541, 473), 0);

    // Counts pixels in an inclusive rectangle. A negative colour counts every non-zero pixel, and
    // any other colour counts only exact matches.
    auto lit_in = [&](int x1, int y1_, int x2, int y2_, int colour) {
        int n = 0;
        for (int y = y1_; y <= y2_; ++y)
            for (int x = x1; x <= x2; ++x) n += colour < 0 ? shot.at(x, y) != 0 : shot.at(x, y) == colour;
        return n;
    };
    EXPECT_GT(lit_in(310, 220, 330, 240, -1), 20) << "the star";
    EXPECT_GT(lit_in(10, y1, 31, y1 + 21, -1), 20) << "ship 1";
    EXPECT_GT(lit_in(609, y2, 630, y2 + 21, -1), 20) << "ship 2";
    // Rows 0-450 may hold lit pixels only inside the three boxes. The sum works only because those
    // boxes do not overlap.
    EXPECT_EQ(lit_in(0, 0, 639, 450, -1),
              lit_in(310, 220, 330, 240, -1) + lit_in(10, y1, 31, y1 + 21, -1) + lit_in(609, y2, 630, y2 + 21, -1))
        << "nothing else on the playfield";
    EXPECT_GT(lit_in(40, 455, 78, 479, 7), 10) << "player 1's labels";
    EXPECT_GT(lit_in(550, 455, 590, 479, 7), 10) << "player 2's labels";
    EXPECT_GT(lit_in(5, 455, 39, 479, 4), 10) << "player 1's score";
    EXPECT_GT(lit_in(595, 455, 639, 479, 4), 10) << "player 2's score";
    EXPECT_GT(lit_in(290, 455, 340, 479, 5), 10) << "the clock";
}

// A tick comes after 126 frames, and the countdown then reloads to 125. So 20 ticks take 20 x 126
// = 2520 frames, and the tick that reaches 0 ends the round.
TEST(RoundStart, TheClockTicksEvery126FramesAndEndsTheRoundAtZero) {
    const Play play("frames 125\nstate a.json\n"
                    "frames 1\nstate b.json\nscreenshot b.png\n"
                    "frames 126\nstate c.json\n"
                    "frames 2267\nstate d.json\n"
                    "frames 1\nstate e.json\n",
                    kApart);
    // countdown is tick_countdown after the given frame. At 0 a tick is due in the next frame, as
    // with a.json at frame 125 and d.json at frame 2519.
    struct Expect { const char* file; int frame, time_left, countdown, round_over; };
    const Expect expected[] = {
        {"a.json", 125, 20, 0, 0},     // due at the next frame
        {"b.json", 126, 19, 125, 0},   // ticked
        {"c.json", 252, 18, 125, 0},
        {"d.json", 2519, 1, 0, 0},
        {"e.json", 2520, 0, 125, 1},   // the last tick ends the round
    };
    for (const auto& e : expected) {
        const auto s = play.state(e.file);
        EXPECT_EQ(s["frame"], e.frame) << e.file;
        EXPECT_EQ(s["time_left"], e.time_left) << e.file;
        EXPECT_EQ(s["tick_countdown"], e.countdown) << e.file;
        EXPECT_EQ(s["round_over"], e.round_over) << e.file;
    }
}

// With cpu_speed 0 the reload value is 0, so after the first tick the clock loses one unit every
// frame.
TEST(RoundStart, WithCpuSpeedZeroTheClockTicksEveryFrame) {
    // The editor comes first; the countdown set at start-up (125) still runs out.
    ScratchDir dir;
    // Waits for the title, opens the editor with C, selects CPU speed with I, types 0, then starts
    // play with Enter.
    const auto run = run_headless(dir,
                                  "wait\nkey C\nwait\nkey I\nline 0\nkey enter\n"
                                  "frames 126\nstate a.json\nframes 1\nstate b.json\nframes 1\nstate c.json\n",
                                  {"--seed", "1"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(read_json(dir.file("a.json"))["time_left"], 19);
    EXPECT_EQ(read_json(dir.file("b.json"))["time_left"], 18);
    EXPECT_EQ(read_json(dir.file("c.json"))["time_left"], 17);
}

}  // namespace
}  // namespace vt
