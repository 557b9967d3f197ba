#include "arena/random.h"

namespace vm {

namespace {
std::uint32_t random_state = 1;  // unseeded, as at program load
}

void seed_random(std::uint32_t seed) { random_state = seed; }

int next_random() {
    random_state = random_state * 214013u + 2531011u;
    return static_cast<int>((random_state >> 16) & 0x7FFF);
}

}  // namespace vm
