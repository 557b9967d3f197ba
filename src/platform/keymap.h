#pragma once
// Physical keys of a 101/102-key PC keyboard and the 16-bit keystroke
// codes (scan code x 256 + character code) the extended BIOS service gives
// for each, plain and with Shift, Ctrl or Alt. Backends map their own key
// identifiers (SDL scancodes, KeyboardEvent.code) onto PhysicalKey.
#include <cstdint>
#include <string_view>

namespace vm {

enum class PhysicalKey : std::uint8_t {
    None,
    Escape, F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Backquote, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9, Digit0,
    Minus, Equal, Backspace,
    Tab, Q, W, E, R, T, Y, U, I, O, P, BracketLeft, BracketRight, Backslash,
    CapsLock, A, S, D, F, G, H, J, K, L, Semicolon, Quote, Enter,
    ShiftLeft, IntlBackslash, Z, X, C, V, B, N, M, Comma, Period, Slash, ShiftRight,
    ControlLeft, AltLeft, Space, AltRight, ControlRight,
    Insert, Delete, Home, End, PageUp, PageDown, ArrowUp, ArrowDown, ArrowLeft, ArrowRight,
    NumLock, NumpadDivide, NumpadMultiply, NumpadSubtract, NumpadAdd, NumpadEnter, NumpadDecimal,
    Numpad0, Numpad1, Numpad2, Numpad3, Numpad4, Numpad5, Numpad6, Numpad7, Numpad8, Numpad9,
    PrintScreen, ScrollLock, Pause,
    Count
};

// Shift-state bits beyond those of platform/keyboard.h: the lock toggles in
// the low byte, and the lock keys held in the high byte.
inline constexpr unsigned kScrollLock = 0x0010, kNumLock = 0x0020;
inline constexpr unsigned kScrollLockHeld = 0x1000, kNumLockHeld = 0x2000, kCapsLockHeld = 0x4000;

// The keystroke code for a key pressed with the given shift-state word
// (Alt checked first, then Ctrl, then Shift; Caps Lock flips Shift for
// letters only, Num Lock for the keypad's digit keys). 0 for keys that give
// no keystroke (modifiers, locks) and for combinations the BIOS ignores.
std::uint16_t keystroke_code(PhysicalKey key, unsigned shift_state);

// The shift-state bit a modifier or lock key sets while held (for Ctrl
// and Alt the side's high-byte bit and the shared low-byte bit), 0 for
// other keys.
unsigned held_modifier_bits(PhysicalKey key);
// The lock a key toggles when pressed (kCapsLock, kNumLock, kScrollLock), or 0.
unsigned toggled_lock_bit(PhysicalKey key);

// Script names: a character as typed on a US keyboard ("p", "P", "5",
// "!"), or a key name in any case ("esc", "enter", "kp_enter", "space",
// "backspace", "tab", "f1".."f12", "up", "home", "kp_5", ...), each after
// any of the prefixes "shift+", "ctrl+", "alt+". Returns false for an
// unknown name and for a combination that gives no keystroke.
bool keystroke_code_from_name(std::string_view name, std::uint16_t& code);

}  // namespace vm
