/*
 * Draws a round's opening screen and runs the match clock. setup_round refills each ship, redraws
 * the status bar, star, gauges and ships, and leaves the playfield clip set. clock_tick is called
 * by play_frame when its countdown was 0; it counts time_left down and redraws the clock,
 * switching to the whole-screen clip and back.
 */
#include "arena/round_setup.h"

#include <cstdio>

#include "arena/gauges.h"
#include "arena/match_state.h"
#include "arena/playfield.h"
#include "arena/random.h"
#include "platform/fonts.h"
#include "platform/graphics.h"
#include "platform/pictures.h"

namespace vm {

namespace {

// Draws a number at the current position in the current font and colour.
void draw_number(const char* format, int value) {
    char text[16];
    // The buffer has room for any 16-bit value in these formats; snprintf truncates rather than
    // overruns if the text were longer.
    std::snprintf(text, sizeof text, format, value);
    draw_font_text(text);
}

void draw_label(int x, int y, const char* text) {
    move_to(x, y);
    draw_font_text(text);
}

// A start height in 0..405; r = 32767 gives exactly 405.
int16 random_start_height() {
    constexpr double factor = 405.0 / 32767;
    // For r = 16384, 16384 * 405 / 32767 is about 202.5, which truncates to 202.
    return trunc16(next_random() * factor);
}

}  // namespace

void setup_round() {
    for (int p = 1; p <= 2; ++p) {
        players[p].ammo_left = params.ammo;
        players[p].fuel_left = params.fuel;
        players[p].vx = players[p].vy = 0;
    }
    // The drawn heading is set to match, so the first redraw erases the picture drawn below rather
    // than another one.
    players[1].dir = players[1].drawn_dir = 0;   // facing right
    players[2].dir = players[2].drawn_dir = 16;  // facing left

    set_video_mode(18);
    clear_screen(0);

    set_font("frh8w5b");
    set_color(7);
    draw_label(40, 455, "Ammo");
    draw_label(40, 468, "Fuel");
    draw_label(550, 455, "Ammo");
    draw_label(550, 468, "Fuel");

    set_color(4);
    move_to(5, 455);
    set_font("h28w16");
    draw_number("%2d", players[1].score);
    move_to(595, 455);
    draw_number("%2d", players[2].score);

    move_to(290, 455);
    set_color(5);
    draw_number("%3d", time_left);

    put_image(310, 220, star_picture, PutMode::PSET);

    draw_gauges();

    players[1].pos_x.place(10);
    players[2].pos_x.place(609);
    players[1].drawn_x = 10;
    players[2].drawn_x = 609;
    for (int p = 1; p <= 2; ++p) {
        players[p].pos_y.place(random_start_height());
        players[p].drawn_y = players[p].pos_y.pixel();
    }

    for (int p = 1; p <= 2; ++p)
        put_image(players[p].pos_x.pixel(), players[p].pos_y.pixel(), ship_pictures[p][players[p].dir], PutMode::XOR);

    use_playfield_clip();
    round_over = 0;
}

void clock_tick() {
    use_whole_screen_clip();
    time_left = sub16(time_left, 1);
    if (time_left == 0) round_over = 1;
    // play_frame ticks on the frame where the countdown it decrements was 0, so with cpu_speed 25
    // this sets 125 and gives a tick every 126 frames.
    tick_countdown = mul16(params.cpu_speed, 5);

    set_viewport(290, 455, 340, 480);
    clear_screen(1);
    set_viewport(0, 0, 640, 480);

    move_to(290, 455);
    set_color(5);
    draw_number("%3d", time_left);

    use_playfield_clip();
}

}  // namespace vm
