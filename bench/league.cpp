// The league: N seeded headless matches between two computer pilots, and
// a table of how each fared.
//
//   velmoran_league [--matches N] [--first-seed S] LEVEL LEVEL
//   velmoran_league [--matches N] [--first-seed S] --all
//
// LEVEL is random, easy, normal or hard. Match i is played from seed
// S + i; the pilots change sides every other match. --all plays the
// pairings the README's table shows.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "pilot/pilot_match.h"

namespace {

// One pilot's totals over every match of a pairing, kept by the pilot's place in the pairing (0
// for the first level named, 1 for the second), not by ship number, because the pilots change
// ships between matches.
struct Standing {
    int wins = 0, draws = 0, losses = 0;
    long long score = 0;
    int star_deaths = 0;
    int shots = 0, hits = 0;
    double cpu_us = 0, cpu_max_us = 0;
};

// Match i uses seed first_seed + i, and on odd i the second level flies ship 1. Both pilots'
// results are summed into s[0] and s[1], and the pairing's table is printed once all matches have
// been played.
void play_pairing(vm::PilotLevel a, vm::PilotLevel b, int matches, std::uint32_t first_seed) {
    Standing s[2];
    long long rounds = 0, frames = 0;
    for (int i = 0; i < matches; ++i) {
        const bool swapped = i % 2 == 1;
        const vm::MatchTally t =
            vm::play_pilot_match(swapped ? b : a, swapped ? a : b, first_seed + static_cast<std::uint32_t>(i));
        rounds += t.rounds;
        frames += t.frames;
        for (int k = 0; k < 2; ++k) {
            // This maps the pilot to its ship for this match. For i = 1 (swapped) and k = 0,
            // (true) != true is false, so the first level flew ship 2 and its rival flew ship 1.
            const int ship = (k == 0) != swapped ? 1 : 2;
            const int other = 3 - ship;
            Standing& st = s[k];
            // Equal scores count as a draw for both pilots.
            if (t.score[ship] > t.score[other]) ++st.wins;
            else if (t.score[ship] < t.score[other]) ++st.losses;
            else ++st.draws;
            st.score += t.score[ship];
            st.star_deaths += t.star_deaths[ship];
            st.shots += t.shots[ship];
            st.hits += t.hits[ship];
            st.cpu_us += t.pilot_cpu_us[ship];
            // The largest per-match maximum seen across the pairing, shown in brackets after the
            // mean.
            if (t.pilot_cpu_max_us[ship] > st.cpu_max_us) st.cpu_max_us = t.pilot_cpu_max_us[ship];
        }
    }
    // The last seed is computed in 32-bit unsigned arithmetic, matching the seeds actually passed
    // to play_pilot_match.
    std::printf("%s vs %s: %d matches, seeds %u to %u, sides changed every other match; %lld rounds, %lld frames\n",
                vm::pilot_level_name(a), vm::pilot_level_name(b), matches, first_seed,
                first_seed + static_cast<std::uint32_t>(matches) - 1, rounds, frames);
    std::printf("| pilot | wins | draws | losses | won of decided | mean score | star deaths (of rounds) | shots per hit | CPU us per frame (most) |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|\n");
    for (int k = 0; k < 2; ++k) {
        const Standing& st = s[k];
        const int decided = st.wins + st.losses;
        // "Won of decided" leaves draws out and shows 0 when nothing was decided. The star-death
        // share divides by all rounds played in the pairing. Shots per hit is cut to five
        // characters, or shown as "-" without a hit. The CPU mean divides summed microseconds by
        // the pairing's total frames. main guarantees matches is above 0 for the mean score.
        std::printf("| %s | %d | %d | %d | %.0f %% | %.2f | %d (%.1f %%) | %s | %.1f (%.0f) |\n",
                    vm::pilot_level_name(k == 0 ? a : b), st.wins, st.draws, st.losses,
                    decided ? 100.0 * st.wins / decided : 0.0, static_cast<double>(st.score) / matches,
                    st.star_deaths, rounds ? 100.0 * st.star_deaths / static_cast<double>(rounds) : 0.0,
                    st.hits ? std::to_string(static_cast<double>(st.shots) / st.hits).substr(0, 5).c_str() : "-",
                    frames ? st.cpu_us / static_cast<double>(frames) : 0.0, st.cpu_max_us);
    }
    std::printf("\n");
    std::fflush(stdout);
}

int usage() {
    std::fputs("usage: velmoran_league [--matches N] [--first-seed S] (LEVEL LEVEL | --all)\n"
               "LEVEL: random, easy, normal or hard\n",
               stderr);
    return 2;
}

// True only for a non-empty decimal with nothing after the digits that does not begin with '-'.
// For example, "12x", "" and "-3" are all refused, while "40" sets out to 40.
bool whole(const char* text, unsigned long& out) {
    char* end = nullptr;
    out = std::strtoul(text, &end, 10);
    return *text && !*end && text[0] != '-';
}

}  // namespace

int main(int argc, char** argv) {
    unsigned long matches = 200, first_seed = 1;
    bool all = false;
    std::vector<vm::PilotLevel> levels;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // The value is taken only when another argument follows. A trailing "--matches" falls
        // through to the level lookup below and is reported as unknown.
        if ((a == "--matches" || a == "--first-seed") && i + 1 < argc) {
            unsigned long& target = a == "--matches" ? matches : first_seed;
            if (!whole(argv[++i], target)) return usage();
        } else if (a == "--all") {
            all = true;
        } else if (const auto level = vm::pilot_level_from_name(a)) {
            levels.push_back(*level);
        } else {
            std::fprintf(stderr, "velmoran_league: unknown argument %s\n", a.c_str());
            return usage();
        }
    }
    // Either --all with no levels given, or exactly two levels, and at least one match.
    if (matches == 0 || (all ? !levels.empty() : levels.size() != 2)) return usage();
    // Done once before any pairing is played. A non-empty message ends the program with status 1.
    if (const std::string error = vm::prepare_pilot_matches(VELMORAN_GAME_DIR); !error.empty()) {
        std::fprintf(stderr, "velmoran_league: %s\n", error.c_str());
        return 1;
    }
    using L = vm::PilotLevel;
    std::vector<std::pair<L, L>> pairings;
    if (all)
        pairings = {{L::hard, L::normal}, {L::normal, L::easy}, {L::easy, L::random},
                    {L::hard, L::easy}, {L::normal, L::random}, {L::hard, L::random}};
    else
        pairings = {{levels[0], levels[1]}};
    for (const auto& [a, b] : pairings) play_pairing(a, b, static_cast<int>(matches), static_cast<std::uint32_t>(first_seed));
    return 0;
}
