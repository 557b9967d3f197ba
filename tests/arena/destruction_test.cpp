// The destruction sequence: the shot-hit decision with fixed draws, the
// blows that always destroy, the damaged picture sets and the explosion.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "arena/destruction.h"
#include "arena/gauges.h"
#include "arena/random.h"
#include "arena_fixture.h"

namespace vm {
namespace {

Shot shot_of(int vx, int vy, int life) {
    Shot s;
    s.vx = static_cast<int16>(vx);
    s.vy = static_cast<int16>(vy);
    s.life = static_cast<int16>(life);
    return s;
}

PlayerState ship_of(int vx, int vy, int fuel = 100, int ammo = 50) {
    PlayerState s;
    s.vx = static_cast<int16>(vx);
    s.vy = static_cast<int16>(vy);
    s.fuel_left = static_cast<int16>(fuel);
    s.ammo_left = static_cast<int16>(ammo);
    return s;
}

TEST(HitDecision, ImpactStrength) {
    params = GameParams{};
    struct Case { const char* what; PlayerState ship; Shot shot; float strength; };
    const Case cases[] = {
        {"a ship down to one unit of fuel is weakened", ship_of(0, 0, 1, 50), shot_of(1, 0, 1), 100.0f},
        {"down to one shot", ship_of(0, 0, 100, 1), shot_of(1, 0, 1), 100.0f},
        {"guns gone", ship_of(0, 0, 100, 0), shot_of(1, 0, 1), 100.0f},
        {"a fresh shot on a ship at rest", ship_of(0, 0), shot_of(256, 0, 350), 2.0f},
        {"half its life, no relative speed", ship_of(51, 0), shot_of(255, 0, 175), 0.5f},
        {"the ship's velocity counts five times", ship_of(0, -60), shot_of(0, 212, 0), 512.0f / 256},
        // 30000 - 5 x (-1000) wraps to -30536 in 16 bits.
        {"differences wrap at 16 bits", ship_of(-1000, 0), shot_of(30000, 0, 0), 30536.0f / 256},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(impact_strength(c.ship, c.shot), c.strength) << c.what;
}

TEST(HitDecision, FirstDrawAgainstStrengthTimesShotPower) {
    struct Case { float strength, power; int draw; bool destroys; };
    const Case cases[] = {
        {1.0f, 1.0f, 32767, true},    // strength 1 always destroys
        {0.5f, 1.0f, 16383, true},    // 0.49998
        {0.5f, 1.0f, 16384, false},   // 0.50002
        {0.9f, 0.0f, 0, true},        // shot power 0: only a draw of 0
        {0.9f, 0.0f, 1, false},
        {100.0f, 0.01f, 32767, true}, // weakened and the least shot power
        {100.0f, 0.0099f, 32767, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hit_destroys(c.strength, c.power, c.draw), c.destroys)
            << c.strength << " x " << c.power << " draw " << c.draw;
}

TEST(HitDecision, DirectionOfTravel) {
    struct Case { int vx, vy, dir; };
    const Case cases[] = {
        {256, 0, 0}, {0, 256, 8}, {0, -1, 24}, {-256, 0, 16},
        {181, 181, 4}, {-181, 181, 12},
        // After pi or 2 pi is added in single precision the exact diagonals
        // upward fall a hair short and truncate one index low.
        {-181, -181, 19}, {181, -181, 27},
        {256, -1, 31},  // just above the right-hand axis
        {0, 0, -1},     // at rest: no direction (the ship is destroyed)
    };
    for (const auto& c : cases) EXPECT_EQ(travel_direction(c.vx, c.vy), c.dir) << c.vx << "," << c.vy;
}

TEST(HitDecision, HeadingDifferenceAndTheSecondDraw) {
    struct Case { int ship_dir, travel, diff; };
    const Case cases[] = {
        {0, 0, 0}, {0, 16, 16}, {16, 0, 16}, {0, 31, 1}, {32, 0, 0}, {32, 8, 8}, {32, 24, 8}, {4, 28, 8}, {8, 24, 16},
    };
    for (const auto& c : cases)
        EXPECT_EQ(heading_difference(c.ship_dir, c.travel), c.diff) << c.ship_dir << " vs " << c.travel;

    struct Pick { int diff, draw; HitOutcome outcome; };
    const Pick picks[] = {
        {0, 0, HitOutcome::engine_lost},       // from behind: always the engine
        {16, 32766, HitOutcome::guns_lost},    // head-on: the guns ...
        {16, 32767, HitOutcome::engine_lost},  // ... unless the draw is 32767
        {8, 16383, HitOutcome::guns_lost},     // 7.9998
        {8, 16384, HitOutcome::engine_lost},   // 8.0002
    };
    for (const auto& p : picks) EXPECT_EQ(damage_from(p.diff, p.draw), p.outcome) << p.diff << " draw " << p.draw;
}

TEST(HitDecision, DebrisColourFromItsDraw) {
    EXPECT_EQ(debris_colour(0), 0);
    EXPECT_EQ(debris_colour(2047), 0);
    EXPECT_EQ(debris_colour(2048), 1);
    EXPECT_EQ(debris_colour(32766), 15);
    EXPECT_EQ(debris_colour(32767), 15);  // 16 is shown as 15
}

class Destruction : public ArenaTest {
protected:
    // The explosion alone, from the same seed, on a black screen.
    static std::vector<std::uint8_t> explosion_only(std::uint32_t seed, int cx, int cy) {
        clear_screen(0);
        seed_random(seed);
        draw_explosion(cx, cy);
        return screen();
    }
    // The draws a seed gives, without disturbing the generator afterwards.
    static std::vector<int> draws(std::uint32_t seed, int n) {
        seed_random(seed);
        std::vector<int> out;
        for (int i = 0; i < n; ++i) out.push_back(next_random());
        seed_random(seed);
        return out;
    }
};

TEST_F(Destruction, StarContactDestroysWithNoDrawBeforeTheExplosion) {
    use_game_data();
    place(1, 120, 80);
    place(2, 500, 300);
    put_image(120, 80, ship_pictures[1][0], PutMode::XOR);
    seed_random(99);
    testing::internal::CaptureStdout();
    strike_ship(1, nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\a");
    const auto struck = screen();

    EXPECT_EQ(round_over, 1);
    EXPECT_EQ(players[2].score, 1);
    EXPECT_EQ(players[1].score, 0);
    EXPECT_EQ(struck, explosion_only(99, 129, 89)) << "ship erased, explosion at drawn + 9";
}

TEST_F(Destruction, CollisionScoresBothAndExplodesBetweenTheCentres) {
    use_game_data();
    place(1, 100, 100);
    place(2, 110, 104);
    put_image(100, 100, ship_pictures[1][0], PutMode::XOR);
    put_image(110, 104, ship_pictures[2][0], PutMode::XOR);
    seed_random(5);
    strike_ship(3, &collision_record);
    const auto struck = screen();
    EXPECT_EQ(round_over, 1);
    EXPECT_EQ(players[1].score, 1);
    EXPECT_EQ(players[2].score, 1);
    EXPECT_EQ(struck, explosion_only(5, 114, 111));
}

TEST_F(Destruction, ExplosionStaysWithinThirtyPixelsAndRepeatsFromItsSeed) {
    for (std::uint32_t seed : {1u, 2u, 12345u}) {
        const auto pixels = explosion_only(seed, 200, 150);
        int lit = 0, reach = 0;
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x)
                if (pixels[y * kScreenWidth + x]) {
                    ++lit;
                    EXPECT_LE(std::abs(x - 200), 30) << seed;
                    EXPECT_LE(std::abs(y - 150), 30) << seed;
                    reach = std::max({reach, std::abs(x - 200), std::abs(y - 150)});
                }
        // 150 to 300 coloured particles, about one in sixteen black, some
        // erased again by the black burst, many on the same pixels near the centre.
        EXPECT_GT(lit, 60) << seed;
        EXPECT_LT(lit, 300) << seed;
        EXPECT_GT(reach, 15) << seed << ": the wider bursts reach out";
        EXPECT_EQ(pixels, explosion_only(seed, 200, 150)) << seed;
    }
    // Near the playfield's corner the debris is clipped to it.
    explosion_only(3, 2, 448);
    for (int y = 451; y < kScreenHeight; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(screen_pixel(x, y), 0) << x << "," << y;
}

TEST_F(Destruction, ShotHitDecisionsWithTheSeedsDraws) {
    use_game_data();
    // Ship 2 at rest facing left (16); shot power 0 leaves the decision to the draws.
    struct Case { const char* what; int dir; Shot shot; HitOutcome outcome; };
    const Case cases[] = {
        {"a head-on shot takes the guns", 16, shot_of(256, 0, 300), HitOutcome::guns_lost},
        {"a shot from behind takes the engine", 16, shot_of(-256, 0, 300), HitOutcome::engine_lost},
        {"heading 32 counts as 0", 32, shot_of(256, 0, 300), HitOutcome::engine_lost},
        {"a shot straight down, ship facing up", 24, shot_of(0, 256, 300), HitOutcome::guns_lost},
        {"a shot at rest destroys", 16, shot_of(0, 0, 300), HitOutcome::destroyed},
    };
    for (const auto& c : cases) {
        params.shot_power = 0.0f;
        players[2].dir = players[2].drawn_dir = static_cast<int16>(c.dir);
        place(2, 400, 200);
        // Seed 7 draws neither 0 nor 32767 first, and its second draw is neither.
        const auto d = draws(7, 2);
        ASSERT_NE(d[0], 0);
        ASSERT_NE(d[1], 32767);
        ASSERT_NE(d[1], 0);
        strike_ship(2, &c.shot);
        const HitOutcome got = round_over                  ? HitOutcome::destroyed
                               : players[2].ammo_left == 0 ? HitOutcome::guns_lost
                                                           : HitOutcome::engine_lost;
        EXPECT_EQ(got, c.outcome) << c.what;
        reload_ship_pictures();
        round_over = 0;
        reload_pictures = 0;
        players[2].ammo_left = 50;
        players[2].fuel_left = 100;
    }
}

TEST_F(Destruction, GunsLostOnPlayerTwoSwapsInTheDamagedPictures) {
    use_game_data();
    set_video_mode(18);
    use_whole_screen_clip();
    set_color(10);
    for (int i = 0; i < kGaugePixels; ++i) {
        set_pixel(gauge_x(2, i), kAmmoGaugeRow);
        set_pixel(gauge_x(2, i), kFuelGaugeRow);
    }
    use_playfield_clip();
    place(2, 400, 200);
    players[2].dir = players[2].drawn_dir = 16;
    put_image(400, 200, ship_pictures[2][16], PutMode::XOR);
    const ImageBuffer own = ship_pictures[2][16];

    params.shot_power = 0.0f;
    seed_random(7);
    const Shot head_on = shot_of(256, 0, 300);
    strike_ship(2, &head_on);

    EXPECT_EQ(players[2].ammo_left, 0);
    EXPECT_EQ(players[2].fuel_left, 100);
    EXPECT_EQ(reload_pictures, 1);
    EXPECT_EQ(round_over, 0);
    for (int x = 341; x <= 540; ++x) {
        EXPECT_EQ(screen_pixel(x, kAmmoGaugeRow), 0) << x;
        EXPECT_EQ(screen_pixel(x, kFuelGaugeRow), 10) << x;
    }
    EXPECT_NE(ship_pictures[2][16].bytes, own.bytes) << "fbh.dat replaced the pictures";

    // The damaged picture is what now stands there: drawing it again by XOR clears the spot.
    put_image(400, 200, ship_pictures[2][16], PutMode::XOR);
    for (int y = 200; y < 222; ++y)
        for (int x = 400; x < 422; ++x) ASSERT_EQ(screen_pixel(x, y), 0) << x << "," << y;
    reload_ship_pictures();
}

TEST_F(Destruction, AShipOverTheBottomEdgeIsDamagedWithoutDrawingIt) {
    // At height 440 the picture does not fit the playfield clip, so the ship
    // is not on screen; swapping its pictures must not draw it either.
    use_game_data();
    place(1, 200, 440);
    const auto before = screen();
    params.shot_power = 0.0f;
    seed_random(7);
    const Shot from_behind = shot_of(256, 0, 300);
    strike_ship(1, &from_behind);
    ASSERT_EQ(players[1].fuel_left, 0);
    EXPECT_EQ(screen(), before) << "only the black fuel gauge, already black, was drawn";
    reload_ship_pictures();
}

}  // namespace
}  // namespace vm
