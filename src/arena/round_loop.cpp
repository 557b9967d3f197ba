#include "arena/round_loop.h"

#include "arena/firing.h"
#include "arena/flight.h"
#include "arena/match_state.h"
#include "arena/round_setup.h"
#include "arena/shots.h"
#include "platform/backend.h"
#include "platform/fonts.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/pictures.h"
#include "screens/results.h"

namespace vm {

namespace {

// Exactly these codes count; the Ctrl and Alt forms let a player fire or
// thrust while holding a rotation key.
bool is_any_of(std::uint16_t code, std::uint16_t plain, std::uint16_t with_ctrl, std::uint16_t with_alt) {
    return code == plain || code == with_ctrl || code == with_alt;
}

// XOR erase at the remembered place, XOR draw at the new one, even when
// nothing has changed.
void redraw_ship(int p) {
    PlayerState& s = players[p];
    put_image(s.drawn_x, s.drawn_y, ship_pictures[p][s.drawn_dir], PutMode::XOR);
    put_image(s.pos_x.pixel(), s.pos_y.pixel(), ship_pictures[p][s.dir], PutMode::XOR);
    s.drawn_x = s.pos_x.pixel();
    s.drawn_y = s.pos_y.pixel();
    s.drawn_dir = s.dir;
}

// After a ship is destroyed the debris stays up for about a second before
// the result screen clears it: 60 frame periods of the exhaust's timed
// display (25 rounds a frame). Headless it takes no time.
constexpr int kDebrisHoldRounds = 60 * 25;

int16 score_total() { return add16(players[1].score, players[2].score); }

}  // namespace

// One frame. A frame in which the round ends still runs to its end.
void play_frame() {
    redraw_ship(1);
    advance_shots();
    redraw_ship(2);
    advance_shots();

    const ControlFlags controls = read_controls();
    if (controls.thrust_key[1])
        thrust(1);
    else if (controls.thrust_key[2])
        thrust(2);
    else if (controls.fire_key[1])
        fire(1);
    else if (controls.fire_key[2])
        fire(2);
    advance_shots();

    for (int p = 1; p <= 2; ++p) {
        if (controls.rotate_left_held[p]) rotate_left(p);
        if (controls.rotate_right_held[p]) rotate_right(p);
    }

    move_ships();
    advance_shots();
    advance_shots();

    // The match clock is counted in frames and keeps its phase across rounds.
    const int16 noted = tick_countdown;
    tick_countdown = sub16(tick_countdown, 1);
    if (noted == 0) clock_tick();
}


ControlFlags read_controls() {
    ControlFlags flags;
    const unsigned shift = read_shift_state();
    flags.rotate_left_held[1] = shift & kLeftCtrl;
    flags.rotate_right_held[1] = shift & kLeftAlt;
    flags.rotate_left_held[2] = shift & kRightAlt;
    flags.rotate_right_held[2] = shift & kRightCtrl;

    if (!key_waiting()) return flags;
    const std::uint16_t code = read_key();  // any other key is consumed and does nothing
    flags.thrust_key[1] = is_any_of(code, 0x2166, 0x2106, 0x2100);  // f
    flags.fire_key[1] = is_any_of(code, 0x2064, 0x2004, 0x2000);    // d
    flags.thrust_key[2] = is_any_of(code, 0x8600, 0x8A00, 0x8C00);  // F12
    flags.fire_key[2] = is_any_of(code, 0x8500, 0x8900, 0x8B00);    // F11
    if (code == 0x011B) round_over = 1;                              // ESC
    return flags;
}

void run_rounds() {
    if (time_left <= 0) return;
    for (;;) {
        // game_speed has no effect on play; it is only kept up to date.
        set_font("h28w16");  // the clock draws in it
        const int16 scores_before = score_total();
        while (!round_over) {
            play_frame();
            ++frame_count;
            end_frame();
        }
        if (score_total() != scores_before) exhaust_wait(kDebrisHoldRounds);
        show_round_result();
        if (time_left <= 0) return;
    }
}

}  // namespace vm
