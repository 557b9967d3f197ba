#pragma once
// The ships' flight: turns, thrust with its exhaust, frictionless motion,
// the playfield wrap and the contact tests.
#include "arena/int16.h"

namespace vm {

// Heading index one down; -1 becomes 31, so turning left never gives 32.
void rotate_left(int player);
// Heading index one up; 33 becomes 0, so turning right passes through 32.
void rotate_right(int player);
// One impulse along the heading with the exhaust shown meanwhile (the
// wait skipped when `show_exhaust` is false: a frame run again); a unit
// of fuel and its gauge pixels spent. Nothing at all without fuel.
void thrust(int player, bool show_exhaust = true);
// Both ships moved by their velocities, wrapped, and at most one contact
// (star or each other) handed to the destruction sequence.
void move_ships();

// Star zone: 300 < x < 320 and 210 < y < 230 on the ship's pixel words.
bool in_star_zone(int16 x, int16 y);
// Ships touch when both plain 16-bit differences lie strictly within 12.
bool ships_touch(int16 x1, int16 y1, int16 x2, int16 y2);

}  // namespace vm
