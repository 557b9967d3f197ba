/*
 * Turns a physical key and a shift-state word into the keystroke code from the key table. It also
 * gives the modifier and lock bits that backends fold into the shift state, and parses script key
 * names into codes. table() builds, once, a lookup indexed by PhysicalKey from kTable.
 * keystroke_code picks a column by Alt, Ctrl, Shift and the locks. keystroke_code_from_name turns
 * prefixes into a shift word and resolves the rest as a single US-layout character or a key name.
 * It then goes through keystroke_code exactly as a real press would.
 */
#include "platform/keymap.h"

#include <array>
#include <cctype>
#include <string>

#include "platform/keyboard.h"

namespace vm {

namespace {

using K = PhysicalKey;
using keymap_table::KeyCodes;
using keymap_table::kTable;
using keymap_table::Lock;
constexpr auto kCount = static_cast<std::size_t>(PhysicalKey::Count);

const std::array<KeyCodes, kCount>& table() {
    static const std::array<KeyCodes, kCount> by_key = [] {
        std::array<KeyCodes, kCount> t{};
        // Keys the table leaves out, such as modifiers, locks and Pause, keep all four codes 0, so
        // they yield no keystroke.
        for (std::size_t i = 0; i < kCount; ++i) t[i] = {static_cast<PhysicalKey>(i), Lock::None, 0, 0, 0, 0};
        // Indexing by the key means each later lookup needs no search of kTable.
        for (const auto& k : kTable) t[static_cast<std::size_t>(k.key)] = k;
        return t;
    }();
    return by_key;
}

}  // namespace

std::uint16_t keystroke_code(PhysicalKey key, unsigned shift_state) {
    const auto index = static_cast<std::size_t>(key);
    if (index >= kCount) return 0;
    const KeyCodes& k = table()[index];
    // Alt outranks Ctrl, which outranks Shift, so Ctrl+Alt+A gives the Alt form 0x1E00.
    if (shift_state & kAlt) return k.alt;
    if (shift_state & kCtrl) return k.ctrl;
    bool shifted = (shift_state & (kLeftShift | kRightShift)) != 0;
    // A lock flips Shift rather than forcing it: Shift+A with Caps Lock on gives the plain 0x1E61,
    // and Numpad7 with Num Lock on gives 0x4737.
    if (k.lock == Lock::Caps && (shift_state & kCapsLock)) shifted = !shifted;
    if (k.lock == Lock::Num && (shift_state & kNumLock)) shifted = !shifted;
    return shifted ? k.shift : k.plain;
}

// Ctrl and Alt report both the side's high-byte bit and the shared low-byte bit, while each Shift
// key already has its own low-byte bit.
unsigned held_modifier_bits(PhysicalKey key) {
    switch (key) {
        case PhysicalKey::ShiftLeft: return kLeftShift;
        case PhysicalKey::ShiftRight: return kRightShift;
        case PhysicalKey::ControlLeft: return kLeftCtrl | kCtrl;
        case PhysicalKey::ControlRight: return kRightCtrl | kCtrl;
        case PhysicalKey::AltLeft: return kLeftAlt | kAlt;
        case PhysicalKey::AltRight: return kRightAlt | kAlt;
        case PhysicalKey::CapsLock: return kCapsLockHeld;
        case PhysicalKey::NumLock: return kNumLockHeld;
        case PhysicalKey::ScrollLock: return kScrollLockHeld;
        default: return 0;
    }
}

unsigned toggled_lock_bit(PhysicalKey key) {
    switch (key) {
        case PhysicalKey::CapsLock: return kCapsLock;
        case PhysicalKey::NumLock: return kNumLock;
        case PhysicalKey::ScrollLock: return kScrollLock;
        default: return 0;
    }
}

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    // Going through unsigned char keeps tolower defined for bytes above 127.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// A character as typed on the US layout: its key, and whether Shift is needed.
bool key_for_character(char ch, PhysicalKey& key, bool& shift) {
    static constexpr struct { char plain, shifted; PhysicalKey key; } kChars[] = {
        {'`', '~', K::Backquote}, {'1', '!', K::Digit1}, {'2', '@', K::Digit2}, {'3', '#', K::Digit3},
        {'4', '$', K::Digit4}, {'5', '%', K::Digit5}, {'6', '^', K::Digit6}, {'7', '&', K::Digit7},
        {'8', '*', K::Digit8}, {'9', '(', K::Digit9}, {'0', ')', K::Digit0}, {'-', '_', K::Minus},
        {'=', '+', K::Equal}, {'[', '{', K::BracketLeft}, {']', '}', K::BracketRight}, {'\\', '|', K::Backslash},
        {';', ':', K::Semicolon}, {'\'', '"', K::Quote}, {',', '<', K::Comma}, {'.', '>', K::Period},
        {'/', '?', K::Slash},
    };
    static constexpr PhysicalKey kLetters[26] = {
        K::A, K::B, K::C, K::D, K::E, K::F, K::G, K::H, K::I, K::J, K::K, K::L, K::M,
        K::N, K::O, K::P, K::Q, K::R, K::S, K::T, K::U, K::V, K::W, K::X, K::Y, K::Z,
    };
    // Uppercase is reached through Shift, never Caps Lock, because the state built by the caller
    // holds no lock bits.
    if (ch >= 'a' && ch <= 'z') {
        key = kLetters[ch - 'a'];
        shift = false;
        return true;
    }
    if (ch >= 'A' && ch <= 'Z') {
        key = kLetters[ch - 'A'];
        shift = true;
        return true;
    }
    for (const auto& c : kChars) {
        if (ch == c.plain || ch == c.shifted) {
            key = c.key;
            shift = ch == c.shifted;
            return true;
        }
    }
    // A space and other characters outside these tables are not found here; a space must be given
    // by the name "space".
    return false;
}

bool key_for_name(const std::string& name, PhysicalKey& key) {
    static const struct { const char* name; PhysicalKey key; } kNames[] = {
        {"esc", K::Escape}, {"escape", K::Escape}, {"enter", K::Enter}, {"return", K::Enter},
        {"kp_enter", K::NumpadEnter}, {"space", K::Space}, {"backspace", K::Backspace}, {"tab", K::Tab},
        {"f1", K::F1}, {"f2", K::F2}, {"f3", K::F3}, {"f4", K::F4}, {"f5", K::F5}, {"f6", K::F6},
        {"f7", K::F7}, {"f8", K::F8}, {"f9", K::F9}, {"f10", K::F10}, {"f11", K::F11}, {"f12", K::F12},
        {"up", K::ArrowUp}, {"down", K::ArrowDown}, {"left", K::ArrowLeft}, {"right", K::ArrowRight},
        {"home", K::Home}, {"end", K::End}, {"pgup", K::PageUp}, {"pgdn", K::PageDown},
        {"ins", K::Insert}, {"insert", K::Insert}, {"del", K::Delete}, {"delete", K::Delete},
        {"kp_0", K::Numpad0}, {"kp_1", K::Numpad1}, {"kp_2", K::Numpad2}, {"kp_3", K::Numpad3},
        {"kp_4", K::Numpad4}, {"kp_5", K::Numpad5}, {"kp_6", K::Numpad6}, {"kp_7", K::Numpad7},
        {"kp_8", K::Numpad8}, {"kp_9", K::Numpad9}, {"kp_period", K::NumpadDecimal},
        {"kp_plus", K::NumpadAdd}, {"kp_minus", K::NumpadSubtract}, {"kp_star", K::NumpadMultiply},
        {"kp_slash", K::NumpadDivide}, {"prtsc", K::PrintScreen},
    };
    for (const auto& n : kNames)
        if (name == n.name) {
            key = n.key;
            return true;
        }
    return false;
}

}  // namespace

bool keystroke_code_from_name(std::string_view name, std::uint16_t& code) {
    unsigned state = 0;
    // Prefixes, so that "shift+f11" and "ctrl+alt+x" read naturally; a
    // lone "+" (or one after a prefix) is the character itself.
    for (;;) {
        const auto plus = name.find('+');
        // A plus at the very start or end stops the prefixes, so "+" and "shift++" take the plus
        // as the character: "shift++" gives Shift with the Equal key, 0x0D2B.
        if (plus == std::string_view::npos || plus == 0 || plus + 1 == name.size()) break;
        // Prefixes match in any case. "ctrl+alt+x" goes round twice, leaving "x" with Ctrl and Alt
        // set, which ends at the Alt form 0x2D00.
        const std::string prefix = lower(name.substr(0, plus));
        if (prefix == "shift") state |= kLeftShift;
        else if (prefix == "ctrl") state |= kLeftCtrl | kCtrl;
        else if (prefix == "alt") state |= kLeftAlt | kAlt;
        else return false;
        name.remove_prefix(plus + 1);
    }
    // Reached only when the name was empty from the start, since a prefix is removed only when
    // text follows its plus.
    if (name.empty()) return false;

    PhysicalKey key;
    // A single character is matched case-sensitively, so "P" means Shift+P; longer names are
    // lowercased first.
    if (name.size() == 1) {
        bool shift = false;
        if (!key_for_character(name[0], key, shift)) return false;
        // The Shift a character needs is added to the prefixes but loses to Ctrl or Alt, so
        // "ctrl+A" gives 0x1E01.
        if (shift) state |= kLeftShift;
    } else if (!key_for_name(lower(name), key)) {
        return false;
    }
    const std::uint16_t c = keystroke_code(key, state);
    // Combinations whose table entry is 0, such as "ctrl+1", are refused rather than returned as
    // no key.
    if (c == 0) return false;
    code = c;
    return true;
}

}  // namespace vm
