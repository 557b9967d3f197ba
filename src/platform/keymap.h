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

// The keystroke code for a key pressed with the given shift-state word
// (Alt checked first, then Ctrl, then Shift; Caps Lock flips Shift for
// letters only). 0 for keys that give no keystroke (modifiers, locks).
std::uint16_t keystroke_code(PhysicalKey key, unsigned shift_state);

// Script names: "p", "P", "ctrl+f", "alt+d", "shift+f11", "F11", "esc",
// "enter", "kp_enter", "space", ... Returns false for an unknown name.
bool keystroke_code_from_name(std::string_view name, std::uint16_t& code);

}  // namespace vm
