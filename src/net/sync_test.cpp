/*
 * Runs every frame of play live while keeping, in a ring of depth + 1 slots, the state it started
 * from, its input and its checksum afterwards. Once the round has run `depth` frames, each call
 * restores the oldest kept frame and plays the last `depth` frames again as a re-run pass,
 * throwing FatalError at the first checksum that differs.
 */
#include "net/sync_test.h"

#include <cstdio>

#include "arena/match_state.h"
#include "platform/errors.h"

namespace vm {

SyncTest::SyncTest(int depth) : depth_(depth), ring_(static_cast<std::size_t>(depth) + 1) {
    for (Slot& s : ring_) s.before = std::make_unique<GameSnapshot>();
}

SyncTest::~SyncTest() = default;

// With depth 3, frames 0 and 1 of a round run live only; after frame 2 frames 0 to 2 run again, so
// a restore never reaches back before the round.
void SyncTest::round_begins() { in_round_ = 0; }

FrameEffects SyncTest::run_frame(const FrameInput& input) {
    Slot& now = slot(in_round_);
    save_state(*now.before);
    now.input = input;
    now.frame = frame_count;
    const FrameEffects effects = play_frame(input, FramePass::live);
    now.after = state_checksum();
    ++in_round_;
    ++checked_;
    if (in_round_ < depth_) return effects;

    // Back `depth_` frames and forward again, saving on the way as a
    // rollback does, so that saving over older snapshots is checked too.
    const long long first = in_round_ - depth_;
    // The snapshots after this one are saved over during the re-run, so the next call restores a
    // state that the re-run made.
    restore_state(*slot(first).before);
    for (long long n = first; n < in_round_; ++n) {
        Slot& s = slot(n);
        if (n != first) save_state(*s.before);
        play_frame(s.input, FramePass::rerun);
        ++rerun_;
        const std::uint64_t sum = state_checksum();
        if (sum != s.after) {
            char text[160];
            std::snprintf(text, sizeof text,
                          "sync test: frame %lld ran again from frame %lld gives checksum %016llx, not %016llx",
                          s.frame, slot(first).frame, static_cast<unsigned long long>(sum),
                          static_cast<unsigned long long>(s.after));
            throw FatalError(text);
        }
    }
    // Only the live pass's effects are returned; those of the re-run passes are dropped.
    return effects;
}

}  // namespace vm
