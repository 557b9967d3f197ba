// Physical key presses into the shift-state word and the keystroke buffer,
// with the keyboard's own repeat; time is injected, never read.
#include <gtest/gtest.h>

#include <vector>

#include "platform/keyboard.h"
#include "platform/typematic.h"

namespace vm {
namespace {

using K = PhysicalKey;
using std::chrono::milliseconds;

class Typematic : public ::testing::Test {
protected:
    void SetUp() override { clear_keyboard(); }
    void TearDown() override { clear_keyboard(); }

    KeyClock::time_point at(int ms) const { return t0 + milliseconds(ms); }
    void press(K key, int ms) { keyboard.press(key, at(ms)); }
    void release(K key, int ms) { keyboard.release(key, at(ms)); }

    // Takes every keystroke waiting in the buffer.
    static std::vector<std::uint16_t> taken() {
        std::vector<std::uint16_t> codes;
        while (key_waiting()) codes.push_back(read_key());
        return codes;
    }

    const KeyClock::time_point t0 = KeyClock::time_point() + std::chrono::hours(1);
    TypematicKeyboard keyboard;
};

using Codes = std::vector<std::uint16_t>;

TEST_F(Typematic, ShiftStateKeepsLeftAndRightApart) {
    press(K::ControlLeft, 0);
    EXPECT_EQ(read_shift_state(), kLeftCtrl | kCtrl);
    press(K::AltRight, 0);
    press(K::ControlRight, 0);
    EXPECT_EQ(read_shift_state(), kLeftCtrl | kRightCtrl | kRightAlt | kCtrl | kAlt);
    release(K::ControlLeft, 0);  // the right one still holds the shared bit
    EXPECT_EQ(read_shift_state(), kRightCtrl | kRightAlt | kCtrl | kAlt);
    release(K::ControlRight, 0);
    press(K::AltLeft, 0);
    press(K::ShiftRight, 0);
    EXPECT_EQ(read_shift_state(), kLeftAlt | kRightAlt | kAlt | kRightShift);
    EXPECT_EQ(taken(), Codes{}) << "modifiers give no keystroke";
}

TEST_F(Typematic, LocksToggleOnPressAndStayOverFocusLoss) {
    press(K::CapsLock, 0);
    EXPECT_EQ(read_shift_state(), kCapsLock | kCapsLockHeld);
    release(K::CapsLock, 10);
    EXPECT_EQ(read_shift_state(), kCapsLock);
    press(K::D, 20);
    EXPECT_EQ(taken(), Codes{0x2044});
    keyboard.focus_lost();
    EXPECT_EQ(read_shift_state(), kCapsLock);
    press(K::CapsLock, 30);
    release(K::CapsLock, 40);
    EXPECT_EQ(read_shift_state(), 0u);
    keyboard.set_locks(kNumLock);  // as the system reports on regaining focus
    press(K::Numpad8, 50);
    EXPECT_EQ(taken(), Codes{0x4838});
}

TEST_F(Typematic, LastKeyRepeatsAfterTheDelayAtTheRate) {
    press(K::D, 0);
    keyboard.advance(at(499));
    EXPECT_EQ(taken(), Codes{0x2064});
    keyboard.advance(at(500));
    keyboard.advance(at(650));
    EXPECT_EQ(taken(), (Codes{0x2064, 0x2064}));  // at 500 and 600
    ASSERT_TRUE(keyboard.next_repeat());
    EXPECT_EQ(*keyboard.next_repeat(), at(700));
    release(K::D, 690);
    keyboard.advance(at(2000));
    EXPECT_EQ(taken(), Codes{});
    EXPECT_FALSE(keyboard.next_repeat());
}

TEST_F(Typematic, EachRepeatUsesTheShiftStateOfItsMoment) {
    press(K::ControlLeft, 0);
    press(K::F, 10);  // thrust with Ctrl held
    release(K::ControlLeft, 300);
    keyboard.advance(at(510));
    EXPECT_EQ(taken(), (Codes{0x2106, 0x2166}));
}

TEST_F(Typematic, OnlyTheLastKeyPressedRepeats) {
    press(K::D, 0);
    press(K::F11, 200);  // takes over the repeat
    release(K::D, 300);
    keyboard.advance(at(700));
    EXPECT_EQ(taken(), (Codes{0x2064, 0x8500, 0x8500}));
    // A modifier pressed last repeats too, giving nothing, as on a PC.
    press(K::AltRight, 750);
    keyboard.advance(at(2000));
    EXPECT_EQ(taken(), Codes{});
    // Releasing the repeating key stops the repeat even with others held.
    press(K::F12, 2000);
    release(K::F12, 2100);
    keyboard.advance(at(3000));
    EXPECT_EQ(taken(), Codes{0x8C00});
}

TEST_F(Typematic, SecondPressWithoutReleaseIsNotAKeystroke) {
    press(K::D, 0);
    press(K::D, 300);  // the system's own repeat, let through
    keyboard.advance(at(499));
    EXPECT_EQ(taken(), Codes{0x2064});
}

TEST_F(Typematic, AStallDeliversOnlyAFewRepeats) {
    press(K::F12, 0);
    keyboard.advance(at(10'000));
    EXPECT_EQ(taken().size(), 1u + kTypematicCatchUp);
    keyboard.advance(at(10'099));
    EXPECT_EQ(taken(), Codes{});
    keyboard.advance(at(10'100));
    EXPECT_EQ(taken(), Codes{0x8600});
}

TEST_F(Typematic, FocusLossLetsGoOfEverything) {
    press(K::ControlRight, 0);
    press(K::D, 0);
    press(K::F, 0);
    keyboard.focus_lost();
    EXPECT_EQ(read_shift_state(), 0u);
    EXPECT_EQ(taken(), Codes{});
    keyboard.advance(at(5000));
    EXPECT_EQ(taken(), Codes{});
    release(K::D, 5000);  // released elsewhere: harmless
    press(K::D, 5100);    // and pressed again: a keystroke
    EXPECT_EQ(taken(), Codes{0x2064});
}

}  // namespace
}  // namespace vm
