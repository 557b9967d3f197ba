// Flying in a real round: keys, turns, thrust, wraps, the star and collisions.
#include <gtest/gtest.h>

#include "play.h"

namespace vt {
namespace {

TEST(ShipFlight, ThrustAlongHeadings0_4And8) {
    struct Case { const char* turn; int dir, vx, vy; };
    const Case cases[] = {
        {"", 0, 90, 0},
        {"hold lalt\nframes 4\nrelease lalt\n", 4, 63, 63},
        {"hold lalt\nframes 8\nrelease lalt\n", 8, 0, 90},  // the tiny cosine truncates to 0
    };
    for (const auto& c : cases) {
        const Play play(std::string(c.turn) + "key f\nframes 1\nstate s.json\nscreenshot s.png\n", kApart);
        const auto ship = play.player("s.json", 1);
        EXPECT_EQ(ship["dir"], c.dir);
        EXPECT_EQ(ship["vx"], c.vx) << c.dir;
        EXPECT_EQ(ship["vy"], c.vy) << c.dir;
        EXPECT_EQ(ship["fuel_left"], 99);
        // The unit spent owns gauge pixels 198 and 199: x 278 and 279.
        const Picture screen = play.screen("s.png");
        EXPECT_EQ(screen.at(277, 473), 10);
        EXPECT_EQ(screen.at(278, 473), 0);
        EXPECT_EQ(screen.at(279, 473), 0);
    }
}

TEST(ShipFlight, EachThrustErasesItsUnitAndSpeedStopsAtMaxSpeed) {
    const Play play(repeat("key f\nframes 1\n", 14) + "state a.json\nkey F12\nkey f\nframes 2\nstate b.json\n"
                    "screenshot b.png\n",
                    kApart);
    EXPECT_EQ(play.player("a.json", 1)["vx"], 14 * 90);
    EXPECT_EQ(play.player("b.json", 1)["vx"], 1280) << "1260 + 90 bounded";
    EXPECT_EQ(play.player("b.json", 1)["fuel_left"], 85);
    EXPECT_EQ(play.player("b.json", 2)["vx"], -90);
    const Picture screen = play.screen("b.png");
    for (int x = 80; x <= 279; ++x) EXPECT_EQ(screen.at(x, 473) == 0, x >= 250) << "player 1, x " << x;
    for (int x = 341; x <= 540; ++x) EXPECT_EQ(screen.at(x, 473) == 0, x <= 342) << "player 2, x " << x;
}

TEST(ShipFlight, BothRotationKeysHeldFromHeading0Give32) {
    const Play play("hold lctrl\nhold lalt\nhold ralt\nhold rctrl\nframes 1\nstate a.json\nframes 1\nstate b.json\n",
                    kApart);
    for (const char* file : {"a.json", "b.json"}) {
        EXPECT_EQ(play.player(file, 1)["dir"], 32) << file;
        EXPECT_EQ(play.player(file, 2)["dir"], 16) << file << ": left to 15, right to 16";
    }
}

TEST(ShipFlight, ShipsWrapAtThePlayfieldEdges) {
    // Ship 1 turned to 16 and ship 2 to 0 (frames 1-16), then ship 1 thrusts
    // in frame 17 and ship 2 in frame 18, each at 90/256 pixel per frame.
    const Play horizontal("hold lctrl\nhold ralt\nframes 16\nrelease lctrl\nrelease ralt\n"
                          "key f\nkey F12\nframes 28\nstate a.json\nframes 1\nstate b.json\n"
                          "frames 63\nstate c.json\nframes 1\nstate d.json\n",
                          kApart);
    struct Expect { const char* file; int player, x, fraction; };
    const Expect along_x[] = {
        {"a.json", 1, 0, 40},      // 10 x 256 - 28 x 90
        {"b.json", 1, 639, 206},   // -1 wrapped
        {"c.json", 2, 640, 254},   // 609 x 256 + 91 x 90: 640 itself stays
        {"d.json", 2, 1, 88},      // 641 wrapped
    };
    for (const auto& e : along_x) {
        const auto ship = horizontal.player(e.file, e.player);
        EXPECT_EQ(ship["x"], e.x) << e.file;
        EXPECT_EQ(ship["x_fraction"], e.fraction) << e.file;
    }

    // Ship 1 turned up (24) and ship 2 down (8) in frames 1-8; both thrust in frames 9 and 10.
    const Play vertical("hold lctrl\nhold ralt\nframes 8\nrelease lctrl\nrelease ralt\n"
                        "key f\nkey F12\nframes 275\nstate a.json\nframes 1\nstate b.json\n"
                        "frames 49\nstate c.json\nframes 1\nstate d.json\n",
                        kApart);
    const Expect along_y[] = {
        {"a.json", 1, 0, 82},      // 97 x 256 - 275 x 90
        {"b.json", 1, 449, 248},   // -1 wrapped
        {"c.json", 2, 450, 232},   // 337 x 256 + 324 x 90: 450 itself stays
        {"d.json", 2, 1, 66},      // 451 wrapped
    };
    for (const auto& e : along_y) {
        const auto ship = vertical.player(e.file, e.player);
        EXPECT_EQ(ship["y"], e.x) << e.file;
        EXPECT_EQ(ship["y_fraction"], e.fraction) << e.file;
    }
}

TEST(ShipFlight, AShipFlownIntoTheStarIsDestroyedAndTheOtherScores) {
    // Five thrusts (frames 1-5) reach 450/256 pixel per frame; pixel x 301
    // is reached in frame 168 at height 218, inside the star zone.
    ASSERT_EQ(start_heights(kInStarsRow).first, 218);
    const Play play(repeat("key f\nframes 1\n", 5) +
                        "frames 162\nstate a.json\nscreenshot a.png\nframes 1\nstate b.json\nscreenshot b.png\n",
                    kInStarsRow);
    const auto a = play.state("a.json"), b = play.state("b.json");
    EXPECT_EQ(a["players"][0]["x"], 300);
    EXPECT_EQ(a["round_over"], 0);
    EXPECT_EQ(b["frame"], 168);
    EXPECT_EQ(b["players"][0]["x"], 301);
    EXPECT_EQ(b["round_over"], 1);
    EXPECT_EQ(b["players"][0]["score"], 0);
    EXPECT_EQ(b["players"][1]["score"], 1);
    EXPECT_EQ(play.run.out.find('\a'), 0u) << "the bell comes first";

    // The ship (drawn at x 300) is gone and debris lies around its centre.
    const Picture before = play.screen("a.png"), after = play.screen("b.png");
    int changed = 0;
    for (int y = 198; y <= 258; ++y)
        for (int x = 279; x <= 339; ++x) changed += before.at(x, y) != after.at(x, y);
    EXPECT_GT(changed, 40);
}

TEST(ShipFlight, ACollisionScoresBothPlayers) {
    // Ship 1 at 450/256 pixel per frame reaches x 598, within 12 of ship 2 at 609, in frame 337.
    const Play play(repeat("key f\nframes 1\n", 5) + "frames 331\nstate a.json\nframes 1\nstate b.json\n", kLevel);
    const auto a = play.state("a.json"), b = play.state("b.json");
    EXPECT_EQ(a["round_over"], 0);
    EXPECT_EQ(a["players"][0]["x"], 597);
    EXPECT_EQ(b["players"][0]["x"], 598);
    EXPECT_EQ(b["round_over"], 1);
    EXPECT_EQ(b["players"][0]["score"], 1);
    EXPECT_EQ(b["players"][1]["score"], 1);
}

TEST(ShipFlight, KeystrokesCountByTheirWholeCodeOnePerFrame) {
    struct Case { const char* keys; int fuel1, ammo1, fuel2, ammo2; };
    const Case cases[] = {
        {"key 0x2146\n", 100, 50, 100, 50},               // F (Shift or Caps Lock)
        {"key 0x8700\nkey 0x8800\n", 100, 50, 100, 50},   // Shift+F11, Shift+F12
        {"key 0x2106\n", 99, 50, 100, 50},                // Ctrl+f thrusts
        {"key 0x2100\n", 99, 50, 100, 50},                // Alt+f
        {"key 0x2004\n", 100, 49, 100, 50},               // Ctrl+d fires
        {"key 0x8B00\n", 100, 50, 100, 49},               // Alt+F11
        {"key 0x8A00\n", 100, 50, 99, 50},                // Ctrl+F12
        {"key f\nkey F11\n", 99, 50, 100, 50},            // one keystroke per frame ...
    };
    for (const auto& c : cases) {
        const Play play(std::string(c.keys) + "frames 1\nstate s.json\n", kApart);
        const auto s = play.state("s.json");
        EXPECT_EQ(s["players"][0]["fuel_left"], c.fuel1) << c.keys;
        EXPECT_EQ(s["players"][0]["ammo_left"], c.ammo1) << c.keys;
        EXPECT_EQ(s["players"][1]["fuel_left"], c.fuel2) << c.keys;
        EXPECT_EQ(s["players"][1]["ammo_left"], c.ammo2) << c.keys;
    }
    // ... and the next one waits for the next frame.
    const Play two("key f\nkey F11\nframes 2\nstate s.json\n", kApart);
    EXPECT_EQ(two.player("s.json", 1)["fuel_left"], 99);
    EXPECT_EQ(two.player("s.json", 2)["ammo_left"], 49);
}

TEST(ShipFlight, EscEndsTheRoundAfterTheFrameCompletes) {
    // The turn of the held key still happens in the ESC frame; the f typed
    // after ESC is never taken in play.
    const Play play("frames 1\nhold lalt\nkey esc\nkey f\nframes 1\nstate s.json\n", kApart);
    const auto s = play.state("s.json");
    EXPECT_EQ(s["frame"], 2);
    EXPECT_EQ(s["round_over"], 1);
    EXPECT_EQ(s["players"][0]["dir"], 1);
    EXPECT_EQ(s["players"][0]["fuel_left"], 100);
}

}  // namespace
}  // namespace vt
