/*
 * Keeps the generator's one 32-bit word; saving and restoring that word replays the sequence.
 */
#include "arena/random.h"

namespace vm {

namespace {
std::uint32_t state = 1;  // unseeded, as at program load
}

void seed_random(std::uint32_t seed) { state = seed; }

int next_random() {
    state = state * 214013u + 2531011u;
    // The result is bits 16 to 30 of the new state.
    return static_cast<int>((state >> 16) & 0x7FFF);
}

std::uint32_t random_state() { return state; }
void set_random_state(std::uint32_t s) { state = s; }

}  // namespace vm
