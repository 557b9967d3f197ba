#pragma once
// A "Fire" keystroke: one unit of ammunition and a new shot at the ship's nose.

namespace vm {

// Spends a shot (gauge pixels and game_speed included) and launches a new
// one at the head of the shots in flight; nothing at all without ammunition.
void fire(int player);

}  // namespace vm
