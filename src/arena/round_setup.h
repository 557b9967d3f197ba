#pragma once

namespace vm {

// Prepares a round: ammunition and fuel, ships placed, the whole screen
// redrawn (status bar, star, ships) and the playfield clip set.
void setup_round();
// One tick of the match clock and its display.
void clock_tick();

}  // namespace vm
