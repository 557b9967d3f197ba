#pragma once
// --sync-test N: proves that saving and restoring the game state is
// complete, as rollback needs. Every frame of play runs live; then the
// state of N frames back is restored and those frames run again (as a
// re-run pass), and each must come out with the checksum it had the first
// time. A difference stops the program naming the frame.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "arena/game_state.h"
#include "arena/round_loop.h"

namespace vm {

class SyncTest {
public:
    static constexpr int kDeepest = 60;
    explicit SyncTest(int depth);  // 1..kDeepest frames back
    ~SyncTest();

    // A round begins: its state was made outside play, so nothing earlier
    // can be restored.
    void round_begins();
    // Runs the frame live, then the last `depth` frames again. Throws
    // FatalError naming the frame whose checksum differed.
    FrameEffects run_frame(const FrameInput& input);

    long long frames_checked() const { return checked_; }
    long long frames_rerun() const { return rerun_; }

private:
    struct Slot {
        std::unique_ptr<GameSnapshot> before;  // the state the frame started from
        FrameInput input;
        std::uint64_t after = 0;  // its checksum once run
        long long frame = 0;      // frame_count when it started
    };
    Slot& slot(long long n) { return ring_[static_cast<std::size_t>(n % static_cast<long long>(ring_.size()))]; }

    int depth_;
    std::vector<Slot> ring_;
    long long in_round_ = 0;  // frames run in this round
    long long checked_ = 0, rerun_ = 0;
};

}  // namespace vm
