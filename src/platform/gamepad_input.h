#pragma once
// A game controller as one player's keys: left and right on the d-pad or
// the stick turn while held (the rotation bits), one button fires and one
// thrusts (keystrokes, repeated while held with the controller's own
// repeat, apart from the keyboard's), Start types Enter and Back types ESC.
// Controllers thus feed exactly the input keys do. Backends translate
// their devices' events into these calls; time is passed in.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/typematic.h"

namespace vm {

enum class PadControl : std::uint8_t { Left, Right, Fire, Thrust, Start, Back };

// The stick counts as pushed beyond this, and as let go again inside the
// smaller value, so a stick resting near the edge does not flicker.
inline constexpr int kStickPush = 16000, kStickRelease = 12000;

class GamepadInput {
public:
    explicit GamepadInput(int player) : player_(player) {}

    // Keystrokes the call produces are appended to `keys`.
    void press(PadControl control, KeyClock::time_point now, std::vector<std::uint16_t>& keys);
    void release(PadControl control, KeyClock::time_point now);
    // The stick's horizontal axis, -32768 (left) to 32767 (right).
    void stick(int x);
    // Repeats of the held fire or thrust button due by `now`.
    void advance(KeyClock::time_point now, std::vector<std::uint16_t>& keys);
    // Everything let go (the controller went away or the window lost focus).
    void reset();

    // The rotation bits held, for the shift-state word.
    unsigned held_bits() const;
    std::optional<KeyClock::time_point> next_repeat() const;
    int player() const { return player_; }

private:
    std::uint16_t code(PadControl control) const;

    int player_;
    bool pad_left_ = false, pad_right_ = false;
    int stick_ = 0;  // -1 left, 0 centre, 1 right
    bool fire_ = false, thrust_ = false;
    std::optional<PadControl> repeating_;
    KeyClock::time_point next_repeat_{};
};

}  // namespace vm
