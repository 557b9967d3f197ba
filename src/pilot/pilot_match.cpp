/*
 * Plays whole matches between two computer pilots without a person and tallies the results.
 * prepare_pilot_matches loads the fonts, direction tables and pictures once. play_pilot_match
 * seeds both pilots and the game from one seed. Each frame, it asks each pilot for its move,
 * switching which pilot goes first every frame, and plays the frame. It then counts shots,
 * knocked-out gauges, kills and star deaths from how the player state changed, and stops when the
 * match clock runs out.
 */
#include "pilot/pilot_match.h"

#include <ctime>

#include "arena/match_state.h"
#include "arena/random.h"
#include "arena/round_loop.h"
#include "arena/round_setup.h"
#include "arena/shots.h"
#include "platform/data_files.h"
#include "platform/errors.h"
#include "platform/fonts.h"
#include "platform/keyboard.h"
#include "platform/pictures.h"

namespace vm {

namespace {

// Thread CPU time in microseconds, so time other threads use is not charged to a pilot. For
// example, 2 s and 500000 ns gives 2000500.
double cpu_us() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

// A ship whose pixel position lies strictly inside x 301..319 and y 211..229 counts as being in
// the star zone.
bool in_star_zone(int ship) {
    const int x = players[ship].pos_x.pixel(), y = players[ship].pos_y.pixel();
    return x > 300 && x < 320 && y > 210 && y < 230;
}

}  // namespace

// As start-up and the match loop leave the state for a first round.
void start_pilot_match(std::uint32_t seed) {
    reset_match_state();
    clear_keyboard();
    seed_random(seed);
    params.ammo = 50;
    params.fuel = 100;
    ammo_scale = 4.0f;
    fuel_scale = 2.0f;
    time_left = params.game_time;
    tick_countdown = mul16(params.cpu_speed, 5);
    setup_round();
    set_font("h28w16");
}

// What the result screen does before the next round.
void next_pilot_round() {
    if (reload_pictures == 1) {
        reload_pictures = 0;
        reload_ship_pictures();
    }
    discard_shots();
    setup_round();
    set_font("h28w16");
}

std::string prepare_pilot_matches(const std::string& game_dir) {
    set_data_folder(game_dir);
    if (register_fonts(data_path("*.FON").c_str()) <= 0) return "no fonts in " + game_dir;
    fill_direction_tables();
    try {
        load_pictures();
    } catch (const FatalError& e) {
        return e.what();
    }
    return "";
}

MatchTally play_pilot_match(PilotLevel one, PilotLevel two, std::uint32_t seed,
                            const std::function<void(const FrameInput&)>& watch) {
    MatchTally tally;
    Pilot pilots[3];
    start_pilot(pilots[1], 1, one, seed);
    start_pilot(pilots[2], 2, two, seed);
    start_pilot_match(seed);
    while (time_left > 0) {
        const PlayerState before[3] = {players[0], players[1], players[2]};
        FrameInput input;
        const int first = tally.frames % 2 ? 2 : 1;
        for (const int ship : {first, 3 - first}) {
            const double t0 = cpu_us();
            const PilotMove move = pilot_move(pilots[ship]);
            const double took = cpu_us() - t0;
            tally.pilot_cpu_us[ship] += took;
            if (took > tally.pilot_cpu_max_us[ship]) tally.pilot_cpu_max_us[ship] = took;
            input.held |= move.held;
            input.add_key(move.key);
        }
        if (watch) watch(input);
        play_frame(input, FramePass::rerun);
        ++tally.frames;
        for (int p = 1; p <= 2; ++p) {
            const int o = 3 - p;
            // A shot is counted when ammo drops by exactly one in a frame.
            if (players[p].ammo_left == before[p].ammo_left - 1) ++tally.shots[p];
            // A shot that knocks out guns or engine empties that gauge at once.
            const bool guns = before[o].ammo_left > 1 && players[o].ammo_left == 0;
            const bool engine = before[o].fuel_left > 1 && players[o].fuel_left == 0;
            if (guns || engine) ++tally.hits[p];
        }
        if (!round_over) continue;
        ++tally.rounds;
        const bool up1 = players[1].score != before[1].score, up2 = players[2].score != before[2].score;
        for (int p = 1; p <= 2; ++p) {
            // A ship died when only the other player's score rose. When both scores rise, it is a
            // collision and counts for neither.
            const bool died = (p == 1 ? up2 : up1) && !(up1 && up2);
            if (!died) continue;
            if (in_star_zone(p))
                ++tally.star_deaths[p];
            else
                ++tally.hits[3 - p];
        }
        // Stops before setting up a round that would never be played.
        if (time_left <= 0) break;
        next_pilot_round();
        for (int p = 1; p <= 2; ++p) new_round(pilots[p]);
    }
    discard_shots();
    tally.score[1] = players[1].score;
    tally.score[2] = players[2].score;
    return tally;
}

}  // namespace vm
