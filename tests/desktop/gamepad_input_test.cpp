// A game controller as a player's keys: the keystrokes and rotation bits
// it gives, its own repeat, and the stick's dead zone.
#include <gtest/gtest.h>

#include <vector>

#include "arena/round_loop.h"
#include "platform/gamepad_input.h"
#include "platform/keyboard.h"

namespace vm {
namespace {

using C = PadControl;
using Codes = std::vector<std::uint16_t>;
using std::chrono::milliseconds;

// A fixed instant an hour past the clock's epoch; at(ms) offsets every test time from it.
const KeyClock::time_point t0 = KeyClock::time_point() + std::chrono::hours(1);
KeyClock::time_point at(int ms) { return t0 + milliseconds(ms); }

// The keystroke codes that one press of control emits at time ms.
Codes press(GamepadInput& pad, C control, int ms) {
    Codes keys;
    pad.press(control, at(ms), keys);
    return keys;
}

TEST(Gamepad, EachPlayersControlsGiveThatPlayersKeys) {
    struct Case {
        int player;
        std::uint16_t fire, thrust;
        unsigned left, right;
    };
    // Fire and thrust give each player its own keystroke codes. Turning gives no keystroke and
    // only sets that player's side bits: left Ctrl and left Alt for player 1, right Alt and right
    // Ctrl for player 2.
    for (const Case c : {Case{1, 0x2064, 0x2166, kLeftCtrl, kLeftAlt}, Case{2, 0x8500, 0x8600, kRightAlt, kRightCtrl}}) {
        GamepadInput pad(c.player);
        EXPECT_EQ(press(pad, C::Fire, 0), Codes{c.fire});
        EXPECT_EQ(press(pad, C::Thrust, 0), Codes{c.thrust});
        EXPECT_EQ(press(pad, C::Start, 0), Codes{0x1C0D}) << "Enter";
        EXPECT_EQ(press(pad, C::Back, 0), Codes{0x011B}) << "ESC";
        EXPECT_EQ(press(pad, C::Left, 0), Codes{});
        EXPECT_EQ(pad.held_bits(), c.left);
        press(pad, C::Right, 0);
        EXPECT_EQ(pad.held_bits(), c.left | c.right);
        // Releasing one direction keeps the other's bit, and reset drops them all.
        pad.release(C::Left, at(0));
        EXPECT_EQ(pad.held_bits(), c.right);
        pad.reset();
        EXPECT_EQ(pad.held_bits(), 0u);
    }
}

TEST(Gamepad, TheGameReadsAControllerAsItsKeys) {
    clear_keyboard();
    GamepadInput pad(2);
    TypematicKeyboard keyboard;
    press(pad, C::Left, 0);
    // The pad's held bits reach the keyboard as device bits, and its keystrokes go through
    // push_key. So read_controls sees player 2 turning left and firing, and nothing from player 1.
    keyboard.set_device_bits(pad.held_bits());
    for (const auto code : press(pad, C::Fire, 0)) push_key(code);
    const ControlFlags c = read_controls();
    EXPECT_TRUE(c.rotate_left_held[2]);
    EXPECT_TRUE(c.fire_key[2]);
    EXPECT_FALSE(c.rotate_left_held[1] || c.rotate_right_held[2] || c.fire_key[1]);
    clear_keyboard();
}

TEST(Gamepad, AHeldButtonRepeatsTheLastPressedOnly) {
    GamepadInput pad(1);
    Codes keys;
    press(pad, C::Fire, 0);
    pad.advance(at(499), keys);
    EXPECT_EQ(keys, Codes{}) << "not before the delay";
    pad.advance(at(700), keys);
    // The first repeat comes 500 ms after the press and then every 100 ms, so advancing to 700
    // yields three. Pressing Fire again while it is held adds nothing.
    EXPECT_EQ(keys, (Codes{0x2064, 0x2064, 0x2064})) << "at 500, 600 and 700 ms";
    EXPECT_EQ(press(pad, C::Fire, 710), Codes{}) << "a second press without a release";

    keys.clear();
    // The newest press repeats, timed from its own press: 750 + 500 gives one repeat at 1250.
    press(pad, C::Thrust, 750);  // takes over the repeat
    pad.advance(at(1250), keys);
    EXPECT_EQ(keys, Codes{0x2166});
    pad.release(C::Thrust, at(1260));
    keys.clear();
    // With the repeating control released nothing repeats, though Fire is still held, and no
    // repeat is scheduled.
    pad.advance(at(5000), keys);
    EXPECT_EQ(keys, Codes{}) << "fire is still held but no longer the one repeating";
    EXPECT_FALSE(pad.next_repeat());

    // Start and Back never repeat: a second Enter would skip a screen.
    press(pad, C::Start, 6000);
    pad.advance(at(9000), keys);
    EXPECT_EQ(keys, Codes{});

    // After a stall only a few repeats come at once.
    press(pad, C::Thrust, 10000);
    // Repeats due every 100 ms from 10500 to 20000 would number 96; only kTypematicCatchUp of them
    // are emitted.
    pad.advance(at(20000), keys);
    EXPECT_EQ(keys.size(), static_cast<std::size_t>(kTypematicCatchUp));
}

TEST(Gamepad, TheStickTurnsBeyondItsDeadZoneWithHysteresis) {
    GamepadInput pad(1);
    struct Step {
        int x;
        unsigned bits;
    };
    // Turning starts at kStickPush, holds down to kStickRelease and stops just below it. Positive
    // x sets kLeftAlt and negative x kLeftCtrl, and a small value such as -100 stops the turn.
    const Step steps[] = {
        {0, 0},           {kStickPush - 1, 0}, {kStickPush, kLeftAlt}, {kStickRelease, kLeftAlt},
        {kStickRelease - 1, 0}, {-32768, kLeftCtrl}, {-kStickRelease, kLeftCtrl}, {-100, 0},
    };
    for (const auto& s : steps) {
        pad.stick(s.x);
        EXPECT_EQ(pad.held_bits(), s.bits) << "x " << s.x;
    }
    // The d-pad and the stick together: either holds the turn.
    pad.stick(32767);
    press(pad, C::Right, 0);
    pad.stick(0);
    // The d-pad press outlives the stick's return to centre, so the turn bit stays.
    EXPECT_EQ(pad.held_bits(), kLeftAlt);
}

}  // namespace
}  // namespace vm
