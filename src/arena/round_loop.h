#pragma once
// One frame of play: a function of the game state and the frame's input.
#include "platform/frame_input.h"

namespace vm {

// What the keyboard asks of the ships in one frame.
struct ControlFlags {
    bool rotate_left_held[3] = {};
    bool rotate_right_held[3] = {};
    bool fire_key[3] = {};
    bool thrust_key[3] = {};
};

// The ships' controls from the rotation keys held and one keystroke
// (0: none); ESC sets round_over.
ControlFlags controls_for(unsigned held, std::uint16_t key);
// The same from the keyboard as it stands: the shift state and at most
// one keystroke.
ControlFlags read_controls();

// What a frame did beyond the game state, for the caller to perform: the
// bell is rung once per blow a ship took, after the frame.
struct FrameEffects {
    int bells = 0;
    // Rounds of the exhaust display a thrust showed (0: none).
    int exhaust_rounds = 0;
};

// A frame run the first time shows a thrust's exhaust as it happens; run
// again (after restoring a saved state) it waits for nothing.
enum class FramePass { live, rerun };

// One frame, its eleven steps in order: the input's keystrokes enter the
// keyboard buffer, the frame takes at most one of the buffered keystrokes
// and reads the held rotation keys from input.held. A frame in which the
// round ends still runs to its end. Counts the frame in frame_count.
FrameEffects play_frame(const FrameInput& input, FramePass pass = FramePass::live);

// For the test that shows leaving an unmoved ship alone changes no pixel:
// erase and draw it anyway, as the game once did.
void redraw_unchanged_ships(bool on);

// Called by the destruction sequence for each blow: inside a frame it is
// counted in the frame's effects, outside one the bell rings at once.
void blow_struck();

}  // namespace vm
