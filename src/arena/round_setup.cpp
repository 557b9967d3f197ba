// Stand-in until the round of play lands: places the ships and clears the screen.
#include "arena/round_setup.h"

#include "arena/match_state.h"
#include "platform/graphics.h"

namespace vm {

void setup_round() {
    for (int p = 1; p <= 2; ++p) {
        players[p].ammo_left = params.ammo;
        players[p].fuel_left = params.fuel;
        players[p].vx = players[p].vy = 0;
    }
    players[1].dir = players[1].drawn_dir = 0;
    players[2].dir = players[2].drawn_dir = 16;
    set_video_mode(18);
    clear_screen(0);
    set_clip_region(0, 0, 640, 450);
    round_over = 0;
}

void clock_tick() {
    time_left = sub16(time_left, 1);
    if (time_left == 0) round_over = 1;
    tick_countdown = mul16(params.cpu_speed, 5);
}

}  // namespace vm
