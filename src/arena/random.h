#pragma once
// The game's own pseudo-random generator, so that a seed and the same
// input reproduce a whole match on every machine.
#include <cstdint>

namespace vm {

void seed_random(std::uint32_t seed);
// 0 to 32767.
int next_random();
// The generator's whole state, for saving and restoring the game's state.
std::uint32_t random_state();
void set_random_state(std::uint32_t state);

}  // namespace vm
