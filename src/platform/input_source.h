#pragma once
// Where the players' input comes from: their keyboard and controllers (the
// window's devices), or a runner script; online play and the computer
// pilot wrap one of these above the arena. The backends call a source at
// the end of every play frame and whenever the game waits outside play;
// the round loop asks it for each frame's input.
#include "platform/frame_input.h"

namespace vm {

class InputSource {
public:
    virtual ~InputSource() = default;
    // The end of a play frame, once it is shown: keystrokes and held keys
    // for the next frame may arrive (push_key, set_shift_state).
    virtual void frame_done() {}
    // The input of the next play frame, taken just before it runs. By
    // default the keyboard's: typed_frame_input().
    virtual FrameInput next_frame();
    // The game waits outside play (a menu, a result screen, the editor's
    // prompt) for a keystroke or console line that is not there: type
    // something (push_key, push_console_line) or let time pass, and return
    // true once something may have arrived; false when nothing ever will,
    // which ends the program as a closed window does. Never spins.
    virtual bool supply_input() = 0;
    // Whether this source is `other` or reads it (online play wraps the
    // window's devices; the window feeds them only while they are read).
    virtual bool uses(const InputSource& other) const { return &other == this; }
};

// The keystrokes typed since the previous frame (as many as a frame's
// input holds) and the rotation keys of the shift-state word.
FrameInput typed_frame_input();

// The source in use; owned by the caller. Without one, nothing ever comes.
void set_input_source(InputSource* source);
InputSource& input_source();

}  // namespace vm
