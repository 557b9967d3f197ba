#pragma once
// The screen during a round: the playfield above, the status bar below.
#include "platform/graphics.h"

namespace vm {

inline constexpr int kPlayfieldWidth = 640;   // pixel x wraps by this
inline constexpr int kPlayfieldHeight = 450;  // pixel y wraps by this

// Ships and shots are clipped to the playfield, so they never reach the bar.
inline void use_playfield_clip() { set_clip_region(0, 0, 640, 450); }
// The status bar is drawn on with the whole screen open.
inline void use_whole_screen_clip() { set_clip_region(0, 0, 640, 480); }

}  // namespace vm
