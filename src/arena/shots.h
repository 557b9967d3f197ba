#pragma once
// Shots in flight: one step of every shot, with the screen as the collision map.

namespace vm {

// Moves, draws, expires and retires every shot in shot_list, in list
// order, and hands hits on a ship to strike_ship.
void advance_shots();

// What a shot that met a pixel of colour `colour` at (x, y) struck:
// 1 or 2 for that ship, 0 for nothing (the star square absorbs, and
// anything outside both hit boxes only spends the shot).
int struck_ship(int x, int y, int colour);

}  // namespace vm
