#pragma once
// The rounds of a match: frames of play until a round ends, then its result.
#include "arena/round_loop.h"

namespace vm {

// Runs each frame of play. The round loop takes the frame's input from
// the input source (platform/input_source.h) and hands it here; online
// play and the computer pilot put in runners of their own that change the
// input, or restore a saved state (arena/game_state.h) and run earlier
// frames again (FramePass::rerun) before this one.
class FrameRunner {
public:
    virtual ~FrameRunner() = default;
    // A round's frames begin (its state was made outside play).
    virtual void round_begins() {}
    // Runs the next frame live and returns its effects.
    virtual FrameEffects run_frame(const FrameInput& input) { return play_frame(input); }
};

// The runner in use; owned by the caller. Without one, frames run as given.
void set_frame_runner(FrameRunner* runner);
FrameRunner& frame_runner();

// Plays the rounds of one match.
void run_rounds();

}  // namespace vm
