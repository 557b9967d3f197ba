#pragma once
// Physical keys of a 101/102-key PC keyboard and the 16-bit keystroke
// codes (scan code x 256 + character code) the extended BIOS service gives
// for each, plain and with Shift, Ctrl or Alt. Backends map their own key
// identifiers (SDL scancodes, KeyboardEvent.code) onto PhysicalKey.
#include <cstdint>
#include <string_view>

#include "platform/keymap_table.h"

namespace vm {

// A keystroke's four forms, the columns of the key table.
enum class KeyForm : std::uint8_t { plain, shift, ctrl, alt };

// A key's code in one form, read from the table at compile time (0: none),
// so the codes the game compares against are named from the table alone.
constexpr std::uint16_t key_code(PhysicalKey key, KeyForm form) {
    for (const auto& k : keymap_table::kTable)
        if (k.key == key)
            return form == KeyForm::plain ? k.plain : form == KeyForm::shift ? k.shift
                                                    : form == KeyForm::ctrl  ? k.ctrl
                                                                             : k.alt;
    return 0;
}
// The key's plain, Ctrl or Alt form (what play counts: a player may fire
// or thrust while holding a rotation key).
constexpr bool plain_ctrl_or_alt(std::uint16_t code, PhysicalKey key) {
    return code != 0 && (code == key_code(key, KeyForm::plain) || code == key_code(key, KeyForm::ctrl) ||
                         code == key_code(key, KeyForm::alt));
}

inline constexpr std::uint16_t kEscKey = key_code(PhysicalKey::Escape, KeyForm::plain);
inline constexpr std::uint16_t kEnterKey = key_code(PhysicalKey::Enter, KeyForm::plain);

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
