#pragma once

namespace vm {

// What the keyboard asks of the ships in one frame.
struct ControlFlags {
    bool rotate_left_held[3] = {};
    bool rotate_right_held[3] = {};
    bool fire_key[3] = {};
    bool thrust_key[3] = {};
};

// Reads the shift state and at most one keystroke; ESC sets round_over.
ControlFlags read_controls();
// One frame of play, its eleven steps in order (benchmarks call it alone).
void play_frame();
// Plays the rounds of one match.
void run_rounds();

}  // namespace vm
