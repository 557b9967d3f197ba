// Our table of the BIOS keystroke codes and the script's key names.
#include <gtest/gtest.h>

#include <map>

#include "platform/keyboard.h"
#include "platform/keymap.h"

namespace vm {
namespace {

using K = PhysicalKey;
// Each Ctrl and Alt constant sets both the side's own bit and the shared kCtrl or kAlt bit, so the
// cases cover left and right keys alike; kShift carries only the left Shift bit.
constexpr unsigned kShift = kLeftShift, kCtrlL = kLeftCtrl | kCtrl, kAltL = kLeftAlt | kAlt,
                   kCtrlR = kRightCtrl | kCtrl, kAltR = kRightAlt | kAlt;

// Each case pairs a key and a modifier state with the exact 16-bit code expected; an expected 0
// means that combination gives no keystroke at all, as with Alt and keypad 8 or Ctrl and 1.
TEST(Keymap, CodesByShiftState) {
    struct Case { K key; unsigned state; std::uint16_t code; };
    const Case cases[] = {
        // The game's own keys in every form it compares.
        {K::D, 0, 0x2064}, {K::D, kShift, 0x2044}, {K::D, kCtrlL, 0x2004}, {K::D, kAltL, 0x2000},
        {K::F, 0, 0x2166}, {K::F, kRightShift, 0x2146}, {K::F, kCtrlR, 0x2106}, {K::F, kAltR, 0x2100},
        {K::F11, 0, 0x8500}, {K::F11, kShift, 0x8700}, {K::F11, kCtrlR, 0x8900}, {K::F11, kAltR, 0x8B00},
        {K::F12, 0, 0x8600}, {K::F12, kShift, 0x8800}, {K::F12, kCtrlL, 0x8A00}, {K::F12, kAltL, 0x8C00},
        {K::Escape, 0, 0x011B}, {K::P, 0, 0x1970}, {K::P, kShift, 0x1950}, {K::C, 0, 0x2E63},
        {K::S, kShift, 0x1F53}, {K::I, 0, 0x1769},
        // Alt first, then Ctrl, then Shift.
        {K::D, kAltL | kCtrlL | kShift, 0x2000}, {K::D, kCtrlL | kShift, 0x2004},
        // Caps Lock flips Shift for letters only.
        {K::D, kCapsLock, 0x2044}, {K::D, kCapsLock | kShift, 0x2064}, {K::D, kCapsLock | kCtrlL, 0x2004},
        {K::Digit1, kCapsLock, 0x0231}, {K::Digit1, kShift, 0x0221}, {K::Slash, kCapsLock, 0x352F},
        // Enter and the keypad's Enter stay apart.
        {K::Enter, 0, 0x1C0D}, {K::Enter, kShift, 0x1C0D}, {K::Enter, kCtrlL, 0x1C0A}, {K::Enter, kAltL, 0x1C00},
        {K::NumpadEnter, 0, 0xE00D}, {K::NumpadEnter, kCtrlR, 0xE00A}, {K::NumpadEnter, kAltR, 0xA600},
        // The grey cursor keys carry 0xE0; the keypad's give digits with Num Lock.
        {K::ArrowUp, 0, 0x48E0}, {K::ArrowUp, kCtrlL, 0x8DE0}, {K::ArrowUp, kAltL, 0x9800},
        {K::Numpad8, 0, 0x4800}, {K::Numpad8, kNumLock, 0x4838}, {K::Numpad8, kNumLock | kShift, 0x4800},
        {K::Numpad8, kCtrlL, 0x8D00}, {K::Numpad8, kAltL, 0}, {K::NumpadDecimal, kNumLock, 0x532E},
        // Odd ones.
        {K::Backspace, 0, 0x0E08}, {K::Backspace, kCtrlL, 0x0E7F}, {K::Tab, 0, 0x0F09}, {K::Tab, kShift, 0x0F00},
        {K::Space, kAltL, 0x3920}, {K::Digit2, kCtrlL, 0x0300}, {K::Digit6, kCtrlL, 0x071E},
        {K::Digit1, kCtrlL, 0}, {K::Digit1, kAltL, 0x7800}, {K::Equal, kAltL, 0x8300},
        {K::F1, 0, 0x3B00}, {K::F10, kAltL, 0x7100}, {K::PrintScreen, 0, 0}, {K::PrintScreen, kCtrlL, 0x7200},
    };
    // On failure the key is printed as its enum number and the state in hex, so the failing case
    // can be found in the table.
    for (const auto& c : cases)
        EXPECT_EQ(keystroke_code(c.key, c.state), c.code)
            << "key " << int(c.key) << " state 0x" << std::hex << c.state;
}

TEST(Keymap, ModifierAndLockKeysGiveNoKeystroke) {
    // Every key here is checked under five states, Caps Lock among them, so no modifier or lock
    // combination can make one of these keys produce a code.
    for (K key : {K::ShiftLeft, K::ShiftRight, K::ControlLeft, K::ControlRight, K::AltLeft, K::AltRight,
                  K::CapsLock, K::NumLock, K::ScrollLock, K::Pause, K::None, K::Count})
        for (unsigned state : {0u, kShift, kCtrlL, kAltR, kCapsLock})
            EXPECT_EQ(keystroke_code(key, state), 0) << int(key);
}

// A slip in the table shows up as two keys giving the same code.
TEST(Keymap, EveryOtherKeyHasItsOwnPlainAndAltCodes) {
    // Each map records the first key number seen for a code; emplace returns false on a repeat,
    // and the message then names both keys.
    std::map<std::uint16_t, int> plain, alt;
    // The loop starts at 1, skipping enum value 0, and stops before Count.
    for (int k = 1; k < int(K::Count); ++k) {
        const auto key = static_cast<K>(k);
        // Keys that report modifier bits are skipped, as are Pause and PrintScreen, since those
        // give 0 when pressed alone.
        if (held_modifier_bits(key) || key == K::Pause || key == K::PrintScreen) continue;
        const std::uint16_t p = keystroke_code(key, 0);
        EXPECT_NE(p, 0) << k;
        EXPECT_TRUE(plain.emplace(p, k).second) << "keys " << plain[p] << " and " << k << " both give " << std::hex << p;
        // An Alt code of 0 means the key has no Alt form and is not recorded. 0x3920, the code Alt
        // and Space give, is also kept out of the Alt map.
        if (const std::uint16_t a = keystroke_code(key, kAltL); a && a != 0x3920) {
            EXPECT_TRUE(alt.emplace(a, k).second) << "keys " << alt[a] << " and " << k << " both give " << std::hex << a;
        }
    }
}

TEST(Keymap, ScriptNames) {
    // Modifier and function-key names match in either case, but a bare letter's case picks the
    // code, as p and P show. An expected 0 marks a name that must be rejected, such as ctrl++.
    const std::pair<const char*, std::uint16_t> names[] = {
        {"p", 0x1970}, {"P", 0x1950}, {"d", 0x2064}, {"D", 0x2044}, {"ctrl+f", 0x2106}, {"alt+d", 0x2000},
        {"CTRL+D", 0x2004}, {"ctrl+D", 0x2004}, {"F11", 0x8500}, {"f11", 0x8500}, {"shift+f11", 0x8700},
        {"alt+F12", 0x8C00}, {"esc", 0x011B}, {"enter", 0x1C0D}, {"kp_enter", 0xE00D},
        {"ctrl+kp_enter", 0xE00A}, {"alt+kp_enter", 0xA600}, {"space", 0x3920}, {"backspace", 0x0E08},
        {"tab", 0x0F09}, {"5", 0x0635}, {"!", 0x0221}, {"+", 0x0D2B}, {"ctrl++", 0}, {"up", 0x48E0},
        {"kp_8", 0x4800}, {"shift+kp_8", 0x4838}, {"ctrl+alt+x", 0x2D00},
    };
    // The returned flag must be true exactly when a code is expected; got is compared only on
    // success.
    for (const auto& [name, code] : names) {
        std::uint16_t got = 0;
        EXPECT_EQ(keystroke_code_from_name(name, got), code != 0) << name;
        if (code) {
            EXPECT_EQ(got, code) << name;
        }
    }
    // Unknown names, and combinations that give no keystroke.
    for (const char* bad : {"", "ctrl+", "+d", "hyper+d", "lctrl", "shift", "f13", "ctrl+1", "alt+kp_5", "dd"}) {
        // got starts at a marker value so the check below proves a failed lookup leaves the output
        // untouched.
        std::uint16_t got = 0x1234;
        EXPECT_FALSE(keystroke_code_from_name(bad, got)) << bad;
        EXPECT_EQ(got, 0x1234) << bad;
    }
}

}  // namespace
}  // namespace vm
