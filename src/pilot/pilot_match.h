#pragma once
// Matches between two pilots, headless and as fast as frames run: the
// league's and the tests' way to see how the levels fare. Each frame's
// input is what the two pilots give, merged as one keyboard would.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/frame_input.h"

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
    double pilot_cpu_max_us[3] = {};  // and in its costliest frame
};

// The fonts and pictures from `game_dir` (where the build writes them),
// and the direction tables; "" or what went wrong.
std::string prepare_pilot_matches(const std::string& game_dir);

// A default match from `seed`: `one` flies ship 1, `two` ship 2. The
// pilots' own generators are seeded from `seed` too. `watch`, if given,
// sees each frame's input just before the frame runs.
MatchTally play_pilot_match(PilotLevel one, PilotLevel two, std::uint32_t seed,
                            const std::function<void(const FrameInput&)>& watch = {});

// The state as start-up leaves it for a default match's first round, and
// as the result screen leaves it for the next round.
void start_pilot_match(std::uint32_t seed);
void next_pilot_round();

}  // namespace vm
