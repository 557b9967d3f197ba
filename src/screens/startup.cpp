/*
 * Carries the program from start-up to the farewell. start_up runs once: graphics and fonts, the
 * title screens, the direction tables, the seed and the starting parameters, then the pictures.
 * run_game loops through the editor, round setup, rounds and final result while keep_playing
 * holds. play_until_the_end turns each way out into an exit status.
 */
#include "screens/startup.h"

#include <cstdio>
#include <ctime>

#include "arena/match_state.h"
#include "arena/random.h"
#include "screens/match_loop.h"
#include "arena/round_setup.h"
#include "platform/console.h"
#include "platform/data_files.h"
#include "platform/errors.h"
#include "platform/fonts.h"
#include "platform/graphics.h"
#include "platform/pictures.h"
#include "screens/editor.h"
#include "screens/results.h"
#include "screens/title.h"

namespace vm {

namespace {

std::optional<std::uint32_t> seeded_with;

void draw_initializing_box() {
    set_clip_region(240, 210, 392, 260);
    clear_screen(1);
    set_clip_region(0, 0, 639, 479);
    move_to(245, 220);
    set_font("rph28b");
    set_color(4);
    draw_font_text("Initializing");
}

void start_up(const StartOptions& options) {
    set_video_mode(18);
    register_fonts(data_path("*.FON").c_str());
    clear_screen(0);

    show_title_screens();
    draw_initializing_box();
    fill_direction_tables();
    // A given seed wins over the clock, and it is kept so that seed_used can report it.
    seeded_with = options.seed ? *options.seed : clock_seed();
    seed_random(*seeded_with);

    players[1].score = players[2].score = 0;
    time_left = params.game_time;
    params.ammo = 50;
    params.fuel = 100;
    // Both scales are 200 divided by the value set just above, so 200/50 gives 4 and 200/100 gives
    // 2, the same way the editor computes them.
    ammo_scale = 4.0f;
    fuel_scale = 2.0f;
    tick_countdown = mul16(params.cpu_speed, 5);

    load_pictures();
    // The ships' position cells and the collision record are plain members
    // of the match state and need no allocation here.
}

}  // namespace

void run_game(const StartOptions& options) {
    start_up(options);
    while (keep_playing) {
        if (open_editor) edit_parameters();
        setup_round();
        run_rounds();
        show_final_result();
    }
    say_farewell();
}

// QuitRequested ends with status 0. SessionEnded prints its message after the farewell and returns
// its own status. FatalError returns 1 once graphics mode is left.
int play_until_the_end(const StartOptions& options) {
    try {
        run_game(options);
    } catch (const QuitRequested&) {
        say_farewell();
    } catch (const SessionEnded& ended) {
        say_farewell();
        std::fprintf(stderr, "velmoran: %s\n", ended.message.c_str());
        return ended.status;
    } catch (const FatalError& error) {
        set_video_mode(-1);
        std::fprintf(stderr, "velmoran: %s\n", error.what());
        return 1;
    }
    return 0;
}

// Only the low 16 bits of the time are kept, so the seed lies from 0 to 65535.
std::uint32_t clock_seed() { return static_cast<std::uint32_t>(std::time(nullptr) & 0xFFFF); }

std::optional<std::uint32_t> seed_used() { return seeded_with; }

void say_farewell() {
    set_video_mode(-1);
    print_farewell();
}

}  // namespace vm
