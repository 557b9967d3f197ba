#pragma once
// The game's own pseudo-random generator, so that a seed and the same
// input reproduce a whole match on every machine.
#include <cstdint>

namespace vm {

void seed_random(std::uint32_t seed);
// 0 to 32767.
int next_random();

}  // namespace vm
