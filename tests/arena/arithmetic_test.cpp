// The fixed-point cells, 16-bit words, direction tables and generator.
#include <gtest/gtest.h>

#include <cmath>

#include "arena/fixed_pos.h"
#include "arena/int16.h"
#include "arena/match_state.h"
#include "arena/random.h"

namespace vm {
namespace {

FixedPos at(int16 pixel) {
    FixedPos p;
    p.place(pixel);
    return p;
}

TEST(FixedPos, MovesCarryBetweenFractionAndPixel) {
    struct Case { int16 start; int16 velocity; int16 pixel; int fraction; };
    const Case cases[] = {
        {5, -1, 4, 255},      // a borrow from the pixel word
        {0, -256, -1, 0},     // a whole pixel left of 0
        {10, 256, 11, 0},
        {10, 128, 10, 128},
        {32767, 256, -32768, 0},  // the pixel word wraps at 16 bits
    };
    for (const auto& c : cases) {
        FixedPos p = at(c.start);
        p.move(c.velocity);
        EXPECT_EQ(p.pixel(), c.pixel) << c.start << " + " << c.velocity;
        EXPECT_EQ(p.fraction(), c.fraction) << c.start << " + " << c.velocity;
    }
}

TEST(FixedPos, WrapsAndPlacementsTouchThePixelWordAlone) {
    FixedPos p = at(0);
    p.move(-256 + 77);  // pixel -1, fraction 77
    ASSERT_EQ(p.pixel(), -1);
    ASSERT_EQ(p.fraction(), 77);
    p.add_to_pixel(640);
    EXPECT_EQ(p.pixel(), 639);
    EXPECT_EQ(p.fraction(), 77);

    p.set_pixel(10);
    EXPECT_EQ(p.fraction(), 77);
    p.place(10);
    EXPECT_EQ(p.pixel(), 10);
    EXPECT_EQ(p.fraction(), 0);
    EXPECT_EQ(p.raw(), 10u << 8);
}

TEST(FixedPos, CarriesIntoTheTopByteAreNeverRead) {
    FixedPos p = at(-1);  // the top byte is 0, the pixel word 0xFFFF
    p.move(256);          // carries into bit 24
    EXPECT_EQ(p.pixel(), 0);
    p.move(-256);
    EXPECT_EQ(p.pixel(), -1);
}

TEST(Int16, ArithmeticWrapsAtSixteenBits) {
    EXPECT_EQ(add16(32767, 1), -32768);
    EXPECT_EQ(sub16(-32768, 1), 32767);
    EXPECT_EQ(mul16(300, 300), wrap16(90000));
    EXPECT_EQ(trunc16(-7.9), -7);
    EXPECT_EQ(trunc16(181.019), 181);
    EXPECT_EQ(trunc16(70000.0), wrap16(70000));
}

TEST(DirectionTables, ThirtyThreeEntriesWithThirtyTwoAsZero) {
    fill_direction_tables();
    EXPECT_EQ(cos_table[0], 1.0f);
    EXPECT_EQ(sin_table[0], 0.0f);
    EXPECT_EQ(cos_table[32], 1.0f);
    EXPECT_LT(std::fabs(sin_table[32]), 1e-9f);
    EXPECT_LT(sin_table[32], 0.0f);  // just below a full turn
    // 0 right, 8 down, 16 left, 24 up, with y growing downward.
    EXPECT_NEAR(sin_table[8], 1.0f, 1e-7f);
    EXPECT_NEAR(cos_table[16], -1.0f, 1e-7f);
    EXPECT_NEAR(sin_table[24], -1.0f, 1e-7f);
    // The truncated products the game relies on.
    EXPECT_EQ(trunc16(cos_table[4] * 90.0f), 63);
    EXPECT_EQ(trunc16(cos_table[8] * 90.0f), 0);
    EXPECT_EQ(trunc16(cos_table[4] * 256.0f), 181);
    EXPECT_EQ(trunc16(cos_table[1] * 11.0f), 10);
    EXPECT_EQ(trunc16(sin_table[1] * 11.0f), 2);
}

TEST(Random, FollowsTheLinearCongruentialRule) {
    seed_random(1);
    EXPECT_EQ(next_random(), 41);
    EXPECT_EQ(next_random(), 18467);
    EXPECT_EQ(next_random(), 6334);
    seed_random(12345);
    const int first = next_random();
    seed_random(12345);
    EXPECT_EQ(next_random(), first);
}

}  // namespace
}  // namespace vm
