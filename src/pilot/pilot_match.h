#pragma once
// Matches between two pilots, headless and as fast as frames run: the
// league's and the tests' way to see how the levels fare. Each frame's
// input is what the two pilots give, merged as one keyboard would.
#include <cstdint>
#include <string>

#include "pilot/pilot.h"

namespace vm {

// What one match came to, per ship (index 1 and 2).
struct MatchTally {
    int score[3] = {};
    int star_deaths[3] = {};
    int shots[3] = {};       // shots fired
    int hits[3] = {};        // blows its shots dealt the other ship
    int rounds = 0;
    long long frames = 0;
    double pilot_cpu_us[3] = {};  // CPU time its pilot took, all frames
};

// The fonts and pictures from `game_dir` (where the build writes them),
// and the direction tables; "" or what went wrong.
std::string prepare_pilot_matches(const std::string& game_dir);

// A default match from `seed`: `one` flies ship 1, `two` ship 2. The
// pilots' own generators are seeded from `seed` too.
MatchTally play_pilot_match(PilotLevel one, PilotLevel two, std::uint32_t seed);

}  // namespace vm
