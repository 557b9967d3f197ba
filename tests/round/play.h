#pragma once
// Plays a match headless from the title screen: `key p` (or another
// opening), then the test's script, with a fixed seed; the state files and screenshots it names are
// read back from its scratch directory.
#include <gtest/gtest.h>

#include <string>

#include "arena/random.h"
#include "support/test_support.h"

namespace vt {

struct Play {
    Play(const std::string& script, unsigned seed, const std::string& opening = "key p\n") {
        run = run_headless(dir, opening + script, {"--seed", std::to_string(seed)});
        EXPECT_EQ(run.status, 0) << run.err;
    }
    nlohmann::json state(const std::string& name) const { return read_json(dir.file(name)); }
    nlohmann::json player(const std::string& name, int p) const { return state(name)["players"][p - 1]; }
    Picture screen(const std::string& name) const { return read_png(dir.file(name)); }

    ScratchDir dir;
    RunResult run;
};

inline std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// The ships' start heights for a seed with no screen drawn between seeding
// and the first round: the first two draws, scaled to 0..405.
inline std::pair<int, int> start_heights(unsigned seed) {
    vm::seed_random(seed);
    const int y1 = static_cast<int>(vm::next_random() * (405.0 / 32767));
    const int y2 = static_cast<int>(vm::next_random() * (405.0 / 32767));
    return {y1, y2};
}

// Opens the editor from the title screen, sets the shot power to its least
// (0.01) and starts the match. The editor's star backdrop draws from the
// generator before the first round.
inline const std::string kLeastShotPower = "wait\nkey C\nwait\nkey J\nline 0.01\nkey enter\n";

// Seeds chosen for where they put the ships.
inline constexpr unsigned kApart = 2395;       // heights 97 and 337
inline constexpr unsigned kInStarsRow = 5390;  // 218 (the star zone's rows) and 96
inline constexpr unsigned kLevel = 2012;       // both at 81
inline constexpr unsigned kLevelAfterEditor = 4411;  // both at 172 after kLeastShotPower; then draws 31321, 23107

}  // namespace vt
