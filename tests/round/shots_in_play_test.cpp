// Shots in a real round: where they start, how they fly, wrap, end and hit.
#include <gtest/gtest.h>

#include "play.h"

namespace vt {
namespace {

// Ship 1 of kApart stands at (10, 97).
TEST(ShotsInPlay, AShipAtRestFiresFromItsNoseAlongItsHeading) {
    struct Case { const char* turn; int vx, vy; int x1, y1, fx1, fy1; int x2, y2, fx2, fy2; };
    const Case cases[] = {
        // Start (31, 107): 3 steps in the firing frame, 5 in the next.
        {"", 256, 0, 34, 107, 0, 0, 39, 107, 0, 0},
        // Start (9, 107).
        {"hold lctrl\nframes 16\nrelease lctrl\n", -256, 0, 6, 107, 0, 0, 1, 107, 0, 0},
        // Start (27, 114): 3 x 181 = 543, then 8 x 181 = 1448 in 1/256 pixel.
        {"hold lalt\nframes 4\nrelease lalt\n", 181, 181, 29, 116, 31, 31, 32, 119, 168, 168},
    };
    for (const auto& c : cases) {
        const Play play(std::string(c.turn) + "key d\nframes 1\nstate a.json\nscreenshot a.png\nframes 1\nstate b.json\n",
                        kApart);
        const auto a = play.state("a.json");
        ASSERT_EQ(a["shots"].size(), 1u) << c.turn;
        const auto& shot = a["shots"][0];
        EXPECT_EQ(shot["vx"], c.vx) << c.turn;
        EXPECT_EQ(shot["vy"], c.vy) << c.turn;
        EXPECT_EQ(shot["life"], 347) << c.turn;
        EXPECT_EQ(shot["x"], c.x1) << c.turn;
        EXPECT_EQ(shot["y"], c.y1) << c.turn;
        EXPECT_EQ(shot["x_fraction"], c.fx1) << c.turn;
        EXPECT_EQ(shot["y_fraction"], c.fy1) << c.turn;
        EXPECT_EQ(play.screen("a.png").at(c.x1, c.y1), 15) << c.turn;
        EXPECT_EQ(a["players"][0]["ammo_left"], 49);
        EXPECT_EQ(a["params"]["game_speed"], 475);

        const auto later = play.state("b.json")["shots"][0];
        EXPECT_EQ(later["life"], 342) << c.turn;
        EXPECT_EQ(later["x"], c.x2) << c.turn;
        EXPECT_EQ(later["y"], c.y2) << c.turn;
        EXPECT_EQ(later["x_fraction"], c.fx2) << c.turn;
        EXPECT_EQ(later["y_fraction"], c.fy2) << c.turn;
    }
}

TEST(ShotsInPlay, AShotTakesAFifthOfTheShipsVelocityTruncatedTowardZero) {
    struct Case { const char* turn_and_thrust; int ship_vx, shot_vx, shot_vy; };
    const Case cases[] = {
        {"hold lalt\nframes 4\nrelease lalt\nkey f\nframes 1\n", 63, 181 + 12, 181 + 12},
        {"hold lctrl\nframes 12\nrelease lctrl\nkey f\nframes 1\n", -63, -181 - 12, -181 - 12},  // not -13
        {"key f\nframes 1\n", 90, 256 + 18, 0},
    };
    for (const auto& c : cases) {
        const Play play(std::string(c.turn_and_thrust) + "key d\nframes 1\nstate s.json\n", kApart);
        const auto s = play.state("s.json");
        EXPECT_EQ(s["players"][0]["vx"], c.ship_vx);
        EXPECT_EQ(s["shots"][0]["vx"], c.shot_vx) << c.turn_and_thrust;
        EXPECT_EQ(s["shots"][0]["vy"], c.shot_vy) << c.turn_and_thrust;
    }
}

TEST(ShotsInPlay, GaugesGameSpeedAndExpiry) {
    // Player 1 fires in frame 1, player 2 in frame 2; 350 steps later each
    // shot has expired, its last pixel erased.
    const Play play("key d\nframes 1\nkey F11\nframes 1\nstate a.json\nscreenshot a.png\n"
                    "frames 68\nstate b.json\nscreenshot b.png\n"
                    "frames 1\nstate c.json\nscreenshot c.png\nframes 1\nstate d.json\n",
                    kApart);
    const auto a = play.state("a.json");
    EXPECT_EQ(a["params"]["game_speed"], 450);
    ASSERT_EQ(a["shots"].size(), 2u);
    EXPECT_EQ(a["shots"][0]["vx"], -256) << "newest first";
    EXPECT_EQ(a["shots"][1]["vx"], 256);
    const Picture gauges = play.screen("a.png");
    for (int x = 80; x <= 279; ++x) EXPECT_EQ(gauges.at(x, 461) == 0, x >= 276) << "player 1, x " << x;
    for (int x = 341; x <= 540; ++x) EXPECT_EQ(gauges.at(x, 461) == 0, x <= 344) << "player 2, x " << x;

    const auto b = play.state("b.json");  // frame 70: 348 steps
    EXPECT_EQ(b["shots"][1]["life"], 2);
    EXPECT_EQ(b["shots"][1]["x"], 31 + 348);
    EXPECT_EQ(play.screen("b.png").at(379, 107), 15);

    const auto c = play.state("c.json");  // moved to 380, then expired
    ASSERT_EQ(c["shots"].size(), 1u);
    EXPECT_EQ(c["params"]["game_speed"], 475);
    EXPECT_EQ(play.screen("c.png").at(379, 107), 0);
    EXPECT_EQ(play.screen("c.png").at(380, 107), 0);

    const auto d = play.state("d.json");
    EXPECT_TRUE(d["shots"].empty());
    EXPECT_EQ(d["params"]["game_speed"], 500);
}

TEST(ShotsInPlay, ShotsWrapAtThePlayfieldEdges) {
    // Ship 1 turned to 16 and ship 2 to 0; ship 1 fires in frame 17 from
    // x 9, ship 2 in frame 18 from x 630, one pixel per step.
    const Play across("hold lctrl\nhold ralt\nframes 16\nrelease lctrl\nrelease ralt\n"
                      "key d\nkey F11\nframes 2\nstate a.json\nframes 1\nstate b.json\nscreenshot b.png\n"
                      "frames 1\nstate c.json\nscreenshot c.png\n",
                      kApart);
    struct Expect { const char* file; int x1, x2; };
    const Expect along_x[] = {{"a.json", 1, 633}, {"b.json", 636, 638}, {"c.json", 631, 3}};
    for (const auto& e : along_x) {
        const auto shots = across.state(e.file)["shots"];
        EXPECT_EQ(shots[1]["x"], e.x1) << e.file << ": 0, -1 = 639, ...";
        EXPECT_EQ(shots[0]["x"], e.x2) << e.file << ": 640, 641 = 1, ...";
    }
    EXPECT_EQ(across.screen("b.png").at(636, 107), 15);
    EXPECT_EQ(across.screen("c.png").at(3, 347), 15);

    // Ship 1 turned up, ship 2 down; they fire in frames 9 and 10 from
    // y 96 and 358.
    const Play down("hold lctrl\nhold ralt\nframes 8\nrelease lctrl\nrelease ralt\n"
                    "key d\nkey F11\nframes 19\nstate a.json\nframes 1\nstate b.json\nscreenshot b.png\n",
                    kApart);
    const auto a = down.state("a.json")["shots"], b = down.state("b.json")["shots"];
    EXPECT_EQ(a[1]["y"], 3);
    EXPECT_EQ(b[1]["y"], 448) << "0, -1 = 449, 448";
    EXPECT_EQ(a[0]["y"], 446);
    EXPECT_EQ(b[0]["y"], 1) << "447 .. 450, 451 = 1";
    EXPECT_EQ(down.screen("b.png").at(20, 448), 15);
    EXPECT_EQ(down.screen("b.png").at(619, 1), 15);
}

TEST(ShotsInPlay, TheStarAbsorbsAShot) {
    // Ship 1 at height 218 fires along row 228, through the star square.
    const Play play("frames 1\nscreenshot a.png\nkey d\nframes 60\nstate b.json\nscreenshot b.png\n", kInStarsRow);
    const auto b = play.state("b.json");
    EXPECT_TRUE(b["shots"].empty()) << "gone long before its 350 steps";
    EXPECT_EQ(b["params"]["game_speed"], 500);
    EXPECT_EQ(b["round_over"], 0);
    EXPECT_EQ(b["players"][0]["score"], 0);
    EXPECT_EQ(b["players"][1]["score"], 0);
    const Picture before = play.screen("a.png"), after = play.screen("b.png");
    for (int y = 220; y <= 240; ++y)
        for (int x = 310; x <= 330; ++x) ASSERT_EQ(after.at(x, y), before.at(x, y)) << "the star keeps its pixels";
    for (int x = 331; x < 640; ++x) ASSERT_EQ(after.at(x, 228), 0) << "nothing came out beyond it";
}

TEST(ShotsInPlay, AShotThatHitsTheOtherShipDestroysIt) {
    // Ship 1 turns to 16 and fires in frame 17; its shot wraps at the left
    // edge and meets ship 2 (same height) from behind. A fresh shot of
    // speed 256 has strength above 1, so with shot power 1 it destroys.
    const Play play("hold lctrl\nframes 16\nrelease lctrl\nkey d\nframes 4\nstate a.json\nscreenshot a.png\n"
                    "frames 1\nstate b.json\nscreenshot b.png\n",
                    kLevel);
    const auto a = play.state("a.json"), b = play.state("b.json");
    EXPECT_EQ(a["round_over"], 0);
    EXPECT_EQ(b["round_over"], 1);
    EXPECT_EQ(b["players"][0]["score"], 1);
    EXPECT_EQ(b["players"][1]["score"], 0);
    EXPECT_EQ(b["shots"][0]["life"], -1) << "spent, freed at its next step";
    // Ship 2's place (609, 81) now holds debris rather than the ship.
    const Picture before = play.screen("a.png"), after = play.screen("b.png");
    int changed = 0;
    for (int y = 62; y <= 122; ++y)
        for (int x = 590; x <= 639; ++x) changed += before.at(x, y) != after.at(x, y);
    EXPECT_GT(changed, 40);
}

TEST(ShotsInPlay, WithTheLeastShotPowerAHitKnocksOutGunsOrEngineThenDestroys) {
    // The draws of the seed: 31321 spares the ship (strength x 0.01 is about
    // 0.02); 23107 / 32767 x 16 = 11.3 picks the engine for a shot from
    // behind (difference 0) and the guns for a head-on shot (16).
    struct Case { const char* what; const char* turn; int ammo, fuel, gauge_row; };
    const Case cases[] = {
        {"from behind: engine", "hold lctrl\nframes 16\nrelease lctrl\n", 50, 0, 473},
        {"head-on: guns", "hold lctrl\nhold ralt\nframes 16\nrelease lctrl\nrelease ralt\n", 0, 100, 461},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Play play(std::string(c.turn) +
                            "key d\nframes 4\nstate a.json\nscreenshot a.png\nframes 1\nstate b.json\nscreenshot b.png\n"
                            "key d\nframes 6\nstate c.json\n",
                        kLevelAfterEditor, kLeastShotPower);
        const auto a = play.state("a.json"), b = play.state("b.json"), after = play.state("c.json");
        ASSERT_FLOAT_EQ(a["params"]["shot_power"].get<float>(), 0.01f);
        ASSERT_EQ(a["players"][1]["y"], 172);
        ASSERT_EQ(a["players"][0]["y"], 172);
        EXPECT_EQ(a["players"][1]["ammo_left"], 50);
        EXPECT_EQ(b["players"][1]["ammo_left"], c.ammo);
        EXPECT_EQ(b["players"][1]["fuel_left"], c.fuel);
        EXPECT_EQ(b["reload_pictures"], 1);
        EXPECT_EQ(b["round_over"], 0);
        EXPECT_EQ(b["players"][0]["score"], 0);

        const Picture before = play.screen("a.png"), damaged = play.screen("b.png");
        for (int x = 341; x <= 540; ++x) ASSERT_EQ(damaged.at(x, c.gauge_row), 0) << "gauge cleared, x " << x;
        EXPECT_EQ(damaged.at(341, 934 - c.gauge_row), 10) << "the other gauge stays";
        int changed = 0;
        for (int y = 172; y < 194; ++y)
            for (int x = 609; x < 631; ++x) changed += before.at(x, y) != damaged.at(x, y);
        EXPECT_GT(changed, 0) << "the damaged picture stands in the ship's place";

        // Now weakened: the next hit destroys whenever 100 x shot power is at least 1.
        EXPECT_EQ(after["round_over"], 1);
        EXPECT_EQ(after["players"][0]["score"], 1);
    }
}

TEST(ShotsInPlay, ShotsStillFlyingWhenARoundEndsAreFreed) {
    // Three rounds ended by ESC with shots in flight; the sanitizer run of
    // the binary fails the exit status should any record be lost.
    const std::string round = "key d\nframes 1\nkey F11\nframes 1\nkey d\nframes 1\nkey esc\nframes 1\n"
                              "key enter\nframes 1\nstate s.json\n";
    const Play play(round + round + round + "key esc\nframes 1\nkey esc\nwait\n", kApart);
    const auto s = play.state("s.json");
    EXPECT_EQ(s["time_left"], 20);
    EXPECT_EQ(s["players"][0]["ammo_left"], 50) << "a fresh round";
    EXPECT_TRUE(s["shots"].empty());
    EXPECT_EQ(s["params"]["game_speed"], 500) << "every discarded shot gave back its cpu_speed";
}

}  // namespace
}  // namespace vt
