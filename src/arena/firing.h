#pragma once
// A "Fire" keystroke: one unit of ammunition and a new shot at the ship's nose.

namespace vm {

// Spends a shot (gauge pixels and game_speed included) and links a new
// Shot at the head of shot_list; nothing at all without ammunition.
void fire(int player);

}  // namespace vm
