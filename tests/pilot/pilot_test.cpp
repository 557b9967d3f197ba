// The computer pilot plays as a player does: a legal input every frame, no
// touch on the game's generator or state beyond that input (its lookahead
// restores everything), the same match from the same seed, and levels
// that beat one another in order.
#include <gtest/gtest.h>

#include <vector>

#include "arena/game_state.h"
#include "arena/match_state.h"
#include "arena/random.h"
#include "arena/round_loop.h"
#include "pilot/pilot.h"
#include "pilot/pilot_match.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/keymap.h"

namespace vm {
namespace {

class PilotTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(prepare_pilot_matches(VELMORAN_GAME_DIR), ""); }
};

bool legal(int ship, const PilotMove& m) {
    if (m.held & ~ship_side_bits(ship)) return false;
    if (m.key == 0) return true;
    return ship == 1 ? plain_ctrl_or_alt(m.key, PhysicalKey::D) || plain_ctrl_or_alt(m.key, PhysicalKey::F)
                     : plain_ctrl_or_alt(m.key, PhysicalKey::F11) || plain_ctrl_or_alt(m.key, PhysicalKey::F12);
}

struct Played {
    std::vector<FrameInput> inputs;
    std::vector<std::uint32_t> randoms;  // the generator after each frame
    std::uint64_t checksum = 0;
};

// A match of `frames` frames at most, every move checked, every lookahead
// checked to leave the state exactly as it found it.
Played fly(PilotLevel one, PilotLevel two, std::uint32_t seed, int frames) {
    Played out;
    Pilot pilots[3];
    start_pilot(pilots[1], 1, one, seed);
    start_pilot(pilots[2], 2, two, seed);
    start_pilot_match(seed);
    auto before = std::make_unique<GameSnapshot>();
    for (int f = 0; f < frames && time_left > 0; ++f) {
        save_state(*before);
        const PendingTiles unshown = pending_tiles();
        FrameInput input;
        for (int ship = 1; ship <= 2; ++ship) {
            const PilotMove m = pilot_move(pilots[ship]);
            EXPECT_TRUE(legal(ship, m)) << pilot_level_name(pilots[ship].level) << " frame " << f << " held "
                                        << m.held << " key " << m.key;
            input.held |= m.held;
            input.add_key(m.key);
        }
        EXPECT_TRUE(state_matches(*before)) << "the pilots left the state changed at frame " << f;
        EXPECT_TRUE(pending_tiles() == unshown) << "the pilots left tiles to present at frame " << f;
        out.inputs.push_back(input);
        play_frame(input, FramePass::rerun);
        out.randoms.push_back(random_state());
        if (round_over) {
            if (time_left <= 0) break;
            next_pilot_round();
            for (int ship = 1; ship <= 2; ++ship) new_round(pilots[ship]);
        }
    }
    out.checksum = state_checksum();
    return out;
}

// The same frames from the same seed with the recorded inputs and no pilot.
Played replay(const std::vector<FrameInput>& inputs, std::uint32_t seed) {
    Played out;
    start_pilot_match(seed);
    for (const FrameInput& input : inputs) {
        play_frame(input, FramePass::rerun);
        out.randoms.push_back(random_state());
        if (round_over && time_left > 0) next_pilot_round();
    }
    out.checksum = state_checksum();
    return out;
}

TEST_F(PilotTest, EveryLevelGivesLegalInputAndTheRecordedInputsReplayTheMatch) {
    using L = PilotLevel;
    const struct { L one, two; std::uint32_t seed; } cases[] = {
        {L::hard, L::random, 11}, {L::easy, L::normal, 12}, {L::hard, L::hard, 13}, {L::random, L::easy, 14}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(pilot_level_name(c.one)) + " against " + pilot_level_name(c.two));
        const Played played = fly(c.one, c.two, c.seed, 1500);
        int keys = 0;
        for (const FrameInput& input : played.inputs) keys += input.key_count;
        EXPECT_GT(keys, 10) << "the pilots did something";
        // The game's generator drew exactly what the inputs made it draw.
        const Played again = replay(played.inputs, c.seed);
        EXPECT_EQ(again.randoms, played.randoms);
        EXPECT_EQ(again.checksum, played.checksum);
    }
}

TEST_F(PilotTest, AMatchIsTheSameFromTheSameSeedAndDiffersFromAnother) {
    auto inputs_of = [](std::uint32_t seed) {
        std::vector<FrameInput> inputs;
        const MatchTally t = play_pilot_match(PilotLevel::hard, PilotLevel::normal, seed,
                                              [&](const FrameInput& in) { inputs.push_back(in); });
        return std::make_pair(inputs, t.score[1] * 1000 + t.score[2]);
    };
    const auto a = inputs_of(5), b = inputs_of(5), c = inputs_of(6);
    EXPECT_TRUE(a.first == b.first);
    EXPECT_EQ(a.second, b.second);
    EXPECT_FALSE(a.first == c.first);
}

// A short league: each level beats the one below it more often than not.
TEST_F(PilotTest, TheLevelsBeatOneAnotherInOrder) {
    using L = PilotLevel;
    for (const auto& [better, worse] : {std::pair{L::hard, L::normal}, {L::normal, L::easy}, {L::easy, L::random}}) {
        int wins = 0, losses = 0;
        for (std::uint32_t i = 0; i < 4; ++i) {
            const bool swapped = i % 2;
            const MatchTally t = play_pilot_match(swapped ? worse : better, swapped ? better : worse, 100 + i);
            const int mine = t.score[swapped ? 2 : 1], theirs = t.score[swapped ? 1 : 2];
            wins += mine > theirs;
            losses += mine < theirs;
        }
        EXPECT_GT(wins, losses) << pilot_level_name(better) << " against " << pilot_level_name(worse);
    }
}

}  // namespace
}  // namespace vm
