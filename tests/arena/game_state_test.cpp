// Saving and restoring the whole game state: a scripted match with shots,
// damage and an explosion, restored at every frame and run again, and
// rolled back eight frames at a time, gives the same states, checksums and
// screens as the match played straight through.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "arena/game_state.h"
#include "arena/random.h"
#include "arena/round_loop.h"
#include "arena/round_setup.h"
#include "arena_fixture.h"
#include "platform/fonts.h"

namespace vm {
namespace {

constexpr std::uint16_t kFire1 = 0x2064, kThrust1 = 0x2166, kFire2 = 0x8500, kThrust2 = 0x8600;

// Both ships on one row, facing each other, firing, turning and thrusting.
FrameInput scripted_input(int frame) {
    FrameInput in;
    if (frame % 6 == 0) in.add_key(kFire1);
    if (frame % 6 == 3) in.add_key(kFire2);
    if (frame % 50 == 10) in.add_key(kThrust2);
    if (frame % 70 == 40) in.add_key(kThrust1);
    if (frame % 97 == 5) {  // a burst: more keys than one frame takes
        in.add_key(kFire1);
        in.add_key(kFire2);
        in.add_key(0x1E61);  // a, which does nothing
    }
    if (frame >= 20 && frame < 24) in.held |= kLeftCtrl;
    if (frame >= 24 && frame < 28) in.held |= kLeftAlt;
    if (frame >= 60 && frame < 63) in.held |= kRightAlt | kRightCtrl;
    return in;
}

class GameState : public ArenaTest {
protected:
    void SetUp() override {
        ArenaTest::SetUp();
        use_game_data();
        register_fonts("*.FON");
        clear_keyboard();
        seed_random(4411);
        params.shot_power = 0.01f;  // hits damage before they destroy
        time_left = 20;
        tick_countdown = 125;
        setup_round();
        set_font("h28w16");
        for (int p = 1; p <= 2; ++p) players[p].pos_y.place(200);
    }
    void TearDown() override {
        clear_keyboard();
        unregister_fonts();
        ArenaTest::TearDown();
    }
};

struct Played {
    std::vector<std::uint64_t> checksums;  // after each frame
    std::vector<std::vector<std::uint8_t>> screens;
    bool damaged = false;
};

TEST_F(GameState, RestoringAndRunningAgainGivesTheSameFrames) {
    auto start = std::make_unique<GameSnapshot>();
    save_state(*start);
    const std::uint64_t start_sum = state_checksum();
    EXPECT_EQ(snapshot_checksum(*start), start_sum);

    // Straight through, to the end of the round.
    Played straight;
    int bells = 0;
    for (int f = 0; !round_over && f < 3000; ++f) {
        bells += play_frame(scripted_input(f)).bells;
        straight.checksums.push_back(state_checksum());
        straight.screens.push_back(screen());
        straight.damaged = straight.damaged || ship_picture_set(1) != kShipSet || ship_picture_set(2) != kShipSet;
    }
    const int frames = static_cast<int>(straight.checksums.size());
    ASSERT_LT(frames, 3000) << "the round ended";
    ASSERT_TRUE(straight.damaged) << "a hit damaged a ship";
    ASSERT_NE(players[1].score + players[2].score, 0) << "a ship was destroyed";
    ASSERT_GE(bells, 2);
    const std::uint64_t end_sum = state_checksum();

    // Back to the start (nothing saved since), across the damaged pictures
    // and the explosion.
    restore_state(*start);
    EXPECT_TRUE(state_matches(*start));
    EXPECT_EQ(state_checksum(), start_sum);

    // Each frame run, restored, run again; every eighth frame, straight
    // after it ran, the last eight are rolled back from a ring of snapshots
    // and run again.
    constexpr int kRing = 9;
    std::vector<std::unique_ptr<GameSnapshot>> ring;
    for (int i = 0; i < kRing; ++i) ring.push_back(std::make_unique<GameSnapshot>());
    auto after = std::make_unique<GameSnapshot>();
    for (int f = 0; f < frames; ++f) {
        GameSnapshot& before = *ring[f % kRing];
        save_state(before);
        const std::uint64_t before_sum = state_checksum();
        const FrameEffects first = play_frame(scripted_input(f));
        ASSERT_EQ(state_checksum(), straight.checksums[f]) << "frame " << f;

        if (f % 8 == 7) {
            restore_state(*ring[(f - 7) % kRing]);
            for (int g = f - 7; g <= f; ++g) {
                play_frame(scripted_input(g), FramePass::rerun);
                ASSERT_EQ(state_checksum(), straight.checksums[g]) << "rolled back to frame " << g;
            }
            ASSERT_EQ(screen(), straight.screens[f]) << "frame " << f;
            continue;
        }
        save_state(*after);
        restore_state(before);
        ASSERT_TRUE(state_matches(before)) << "frame " << f;
        ASSERT_EQ(state_checksum(), before_sum) << "frame " << f;
        const FrameEffects again = play_frame(scripted_input(f), FramePass::rerun);
        ASSERT_EQ(again.bells, first.bells) << "frame " << f;
        ASSERT_TRUE(state_matches(*after)) << "frame " << f;
        ASSERT_EQ(state_checksum(), straight.checksums[f]) << "frame " << f;
        ASSERT_EQ(screen(), straight.screens[f]) << "frame " << f;
    }
    EXPECT_EQ(state_checksum(), end_sum);
}

// A ship whose place and heading did not change is no longer erased and
// drawn again: every frame's screen and state are as when it was.
TEST_F(GameState, LeavingUnmovedShipsAloneChangesNoPixel) {
    auto start = std::make_unique<GameSnapshot>();
    save_state(*start);
    std::vector<std::uint64_t> sums;
    std::vector<std::vector<std::uint8_t>> screens;
    bool moved = false, turned = false, damaged = false;
    redraw_unchanged_ships(true);
    for (int f = 0; !round_over && f < 3000; ++f) {
        const PlayerState before[3] = {players[0], players[1], players[2]};
        play_frame(scripted_input(f));
        for (int p = 1; p <= 2; ++p) {
            moved = moved || players[p].drawn_x != before[p].drawn_x || players[p].drawn_y != before[p].drawn_y;
            turned = turned || players[p].drawn_dir != before[p].drawn_dir;
        }
        damaged = damaged || ship_picture_set(1) != kShipSet || ship_picture_set(2) != kShipSet;
        sums.push_back(state_checksum());
        screens.push_back(screen());
    }
    redraw_unchanged_ships(false);
    ASSERT_TRUE(round_over);
    ASSERT_TRUE(moved);
    ASSERT_TRUE(turned);
    ASSERT_TRUE(damaged);
    ASSERT_NE(players[1].score + players[2].score, 0) << "a ship exploded";

    restore_state(*start);
    for (std::size_t f = 0; f < sums.size(); ++f) {
        play_frame(scripted_input(static_cast<int>(f)));
        ASSERT_EQ(screen(), screens[f]) << "frame " << f;
        ASSERT_EQ(state_checksum(), sums[f]) << "frame " << f;
    }
    EXPECT_TRUE(round_over);
}

TEST_F(GameState, ChecksumsAndEqualitySeeEveryPart) {
    auto base = std::make_unique<GameSnapshot>();
    save_state(*base);
    const std::uint64_t sum = state_checksum();
    struct Case { const char* part; void (*change)(); };
    const Case cases[] = {
        {"a player's fraction", [] { players[2].pos_x.move(1); }},
        {"the shot power's bits", [] { params.shot_power = std::nextafter(params.shot_power, 2.0f); }},
        {"the generator", [] { next_random(); }},
        {"the keyboard buffer", [] { enter_key(0x2064); }},
        {"a shot", [] { launch_shot()->life = 5; }},
        {"one pixel", [] { poke_pixel(639, 479, 3); }},
        {"the drawing colour", [] { set_color(current_color() ^ 1); }},
        {"the frame count", [] { ++frame_count; }},
        {"a ship's picture set", [] { load_damage_pictures("fbh.dat", 1); }},
    };
    for (const auto& c : cases) {
        c.change();
        EXPECT_NE(state_checksum(), sum) << c.part;
        EXPECT_FALSE(state_matches(*base)) << c.part;
        auto changed = std::make_unique<GameSnapshot>();
        save_state(*changed);
        EXPECT_FALSE(*changed == *base) << c.part;
        EXPECT_EQ(snapshot_checksum(*changed), state_checksum()) << c.part;
        restore_state(*base);
        EXPECT_EQ(state_checksum(), sum) << c.part;
        EXPECT_TRUE(state_matches(*base)) << c.part;
    }
}

}  // namespace
}  // namespace vm
