/*
 * Turns one player's controller events into the same keystroke codes and rotation bits the
 * keyboard produces. press and release track what is held. A fire or thrust press emits one
 * keystroke and starts a repeat schedule, which advance drains as time passes. press calls advance
 * first, so repeats already due come out before the new press. Only the most recently pressed of
 * fire and thrust repeats, held_bits merges d-pad and stick into rotation bits, and next_repeat
 * tells the backend when advance is next due.
 */
#include "platform/gamepad_input.h"

#include "platform/key_layout.h"

namespace vm {

std::uint16_t GamepadInput::code(PadControl control) const {
    // Player 1 gets the first set of actions; any other player number gets the second.
    const bool first = player_ == 1;
    switch (control) {
        // The code is that of the key the layout assigns to the action, so the controller types
        // whatever key that player's fire or thrust is set to.
        case PadControl::Fire: return keystroke_code(typed_key(first ? PlayAction::Fire1 : PlayAction::Fire2), 0);
        case PadControl::Thrust:
            return keystroke_code(typed_key(first ? PlayAction::Thrust1 : PlayAction::Thrust2), 0);
        case PadControl::Start: return kEnterKey;
        case PadControl::Back: return kEscKey;
        default: return 0;
    }
}

void GamepadInput::press(PadControl control, KeyClock::time_point now, std::vector<std::uint16_t>& keys) {
    advance(now, keys);
    switch (control) {
        case PadControl::Left: pad_left_ = true; return;
        case PadControl::Right: pad_right_ = true; return;
        case PadControl::Fire:
        case PadControl::Thrust: {
            bool& held = control == PadControl::Fire ? fire_ : thrust_;
            if (held) return;  // no new press without a release
            held = true;
            keys.push_back(code(control));
            // A newer fire or thrust press takes the repeat over from the other button.
            repeating_ = control;
            next_repeat_ = now + kTypematicDelay;
            return;
        }
        case PadControl::Start:
        case PadControl::Back:
            // Answering a screen twice would skip the next one: no repeat.
            keys.push_back(code(control));
            return;
    }
}

void GamepadInput::release(PadControl control, KeyClock::time_point now) {
    (void)now;
    switch (control) {
        case PadControl::Left: pad_left_ = false; break;
        case PadControl::Right: pad_right_ = false; break;
        case PadControl::Fire: fire_ = false; break;
        case PadControl::Thrust: thrust_ = false; break;
        default: break;
    }
    // Repeating stops only if this control is the one repeating. Releasing fire while thrust
    // repeats leaves thrust repeating.
    if (repeating_ == control) repeating_.reset();
}

void GamepadInput::stick(int x) {
    // Hysteresis: after a push right to 17000, a reading of 14000 keeps stick_ at 1, and only a
    // value under 12000 re-centres it.
    if (x <= -kStickPush) stick_ = -1;
    else if (x >= kStickPush) stick_ = 1;
    else if (x > -kStickRelease && x < kStickRelease) stick_ = 0;
}

void GamepadInput::advance(KeyClock::time_point now, std::vector<std::uint16_t>& keys) {
    if (!repeating_) return;
    int delivered = 0;
    while (next_repeat_ <= now) {
        // After kTypematicCatchUp repeats in one call, the schedule jumps to now plus one period,
        // so a long stall cannot flood the buffer with keystrokes.
        if (delivered == kTypematicCatchUp) {
            next_repeat_ = now + kTypematicPeriod;
            break;
        }
        keys.push_back(code(*repeating_));
        next_repeat_ += kTypematicPeriod;
        ++delivered;
    }
}

void GamepadInput::reset() {
    // Emits no releases or keys; the held state is simply dropped.
    pad_left_ = pad_right_ = fire_ = thrust_ = false;
    stick_ = 0;
    repeating_.reset();
}

unsigned GamepadInput::held_bits() const {
    const bool first = player_ == 1;
    unsigned bits = 0;
    if (pad_left_ || stick_ < 0) bits |= rotation_bit(first ? PlayAction::RotateLeft1 : PlayAction::RotateLeft2);
    if (pad_right_ || stick_ > 0) bits |= rotation_bit(first ? PlayAction::RotateRight1 : PlayAction::RotateRight2);
    return bits;
}

std::optional<KeyClock::time_point> GamepadInput::next_repeat() const {
    if (!repeating_) return std::nullopt;
    return next_repeat_;
}

}  // namespace vm
