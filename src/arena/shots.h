#pragma once
// Shots in flight: their one owner, and one step of every shot with the
// screen as the collision map. They are kept newest first in a pool of
// fixed size, so nothing is allocated in play and a saved state is a
// plain copy.
#include <span>

#include "arena/match_state.h"

namespace vm {

// More than both players can ever fire in a round (999 shots each).
inline constexpr int kMostShots = 2048;

// The shots in flight, newest first.
std::span<Shot> shots_in_flight();
// A new shot at the head, all fields zero; nullptr when kMostShots fly.
Shot* launch_shot();
// Frees every shot in flight, each giving back its game_speed.
void discard_shots();
// No shots at all, as at program load (nothing given back).
void clear_shots();
// The shots in flight become `shots` (newest first, at most kMostShots).
void restore_shots(std::span<const Shot> shots);

// Moves, draws, expires and retires every shot in flight, newest first,
// and hands hits on a ship to strike_ship.
void advance_shots();

// What a shot that met a pixel of colour `colour` at (x, y) struck:
// 1 or 2 for that ship, 0 for nothing (the star square absorbs, and
// anything outside both hit boxes only spends the shot).
int struck_ship(int x, int y, int colour);

}  // namespace vm
