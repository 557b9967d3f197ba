#include "arena/round_loop.h"

#include "arena/firing.h"
#include "arena/flight.h"
#include "arena/match_state.h"
#include "arena/round_setup.h"
#include "arena/shots.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/keymap.h"
#include "platform/pictures.h"

namespace vm {

namespace {

// The effects of the frame running, if one is.
FrameEffects* running = nullptr;
bool redraw_unchanged = false;

// XOR erase at the remembered place, XOR draw at the new one. A ship
// whose place and heading are as drawn is left alone: the same picture
// erased and drawn at the same place leaves every pixel as it was.
void redraw_ship(int p) {
    PlayerState& s = players[p];
    const int16 x = s.pos_x.pixel(), y = s.pos_y.pixel();
    if (x == s.drawn_x && y == s.drawn_y && s.dir == s.drawn_dir && !redraw_unchanged) return;
    put_image(s.drawn_x, s.drawn_y, ship_pictures[p][s.drawn_dir], PutMode::XOR);
    put_image(x, y, ship_pictures[p][s.dir], PutMode::XOR);
    s.drawn_x = x;
    s.drawn_y = y;
    s.drawn_dir = s.dir;
}

}  // namespace

FrameEffects play_frame(const FrameInput& input, FramePass pass) {
    FrameEffects effects;
    running = &effects;
    for (int i = 0; i < input.key_count; ++i) enter_key(input.keys[i]);

    redraw_ship(1);
    advance_shots();
    redraw_ship(2);
    advance_shots();

    const ControlFlags controls = controls_for(input.held, take_buffered_key());
    const bool show_exhaust = pass == FramePass::live;
    if (controls.thrust_key[1] || controls.thrust_key[2]) {
        const int p = controls.thrust_key[1] ? 1 : 2;
        const bool thrusts = players[p].fuel_left != 0;
        thrust(p, show_exhaust);
        if (thrusts && params.cpu_speed > 0) effects.exhaust_rounds = params.cpu_speed;
    } else if (controls.fire_key[1]) {
        fire(1);
    } else if (controls.fire_key[2]) {
        fire(2);
    }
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
    ++frame_count;
    running = nullptr;
    return effects;
}

void redraw_unchanged_ships(bool on) { redraw_unchanged = on; }

void blow_struck() {
    if (running)
        ++running->bells;
    else
        ring_bell();
}

ControlFlags controls_for(unsigned held, std::uint16_t code) {
    ControlFlags flags;
    flags.rotate_left_held[1] = held & kLeftCtrl;
    flags.rotate_right_held[1] = held & kLeftAlt;
    flags.rotate_left_held[2] = held & kRightAlt;
    flags.rotate_right_held[2] = held & kRightCtrl;
    // Exactly these codes count; any other key is consumed and does nothing.
    flags.thrust_key[1] = plain_ctrl_or_alt(code, PhysicalKey::F);
    flags.fire_key[1] = plain_ctrl_or_alt(code, PhysicalKey::D);
    flags.thrust_key[2] = plain_ctrl_or_alt(code, PhysicalKey::F12);
    flags.fire_key[2] = plain_ctrl_or_alt(code, PhysicalKey::F11);
    if (code == kEscKey) round_over = 1;
    return flags;
}

ControlFlags read_controls() {
    const unsigned shift = read_shift_state();
    return controls_for(shift, key_waiting() ? read_key() : 0);
}

}  // namespace vm
