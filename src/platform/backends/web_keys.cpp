/*
 * Maps each PhysicalKey to its KeyboardEvent.code string and back through one table indexed by the
 * enum's value, with entry 0 left null for None. key_code_name indexes the table directly, while
 * physical_key_from_code searches it in one linear pass. Compile-time checks tie the table's order
 * to the enum's.
 */
#include "platform/backends/web_keys.h"

#include <array>

namespace vm {

namespace {

// A list longer than this fails to compile; a shorter one leaves nulls at the end, which the
// anchors below catch where they fall on them.
constexpr std::size_t kKeyCount = static_cast<std::size_t>(PhysicalKey::Count);

// In the order of PhysicalKey, whose names follow KeyboardEvent.code.
constexpr std::array<const char*, kKeyCount> kCodeNames = {
    nullptr,
    "Escape", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Backquote", "Digit1", "Digit2", "Digit3", "Digit4", "Digit5", "Digit6", "Digit7", "Digit8", "Digit9",
    "Digit0", "Minus", "Equal", "Backspace",
    "Tab", "KeyQ", "KeyW", "KeyE", "KeyR", "KeyT", "KeyY", "KeyU", "KeyI", "KeyO", "KeyP", "BracketLeft",
    "BracketRight", "Backslash",
    "CapsLock", "KeyA", "KeyS", "KeyD", "KeyF", "KeyG", "KeyH", "KeyJ", "KeyK", "KeyL", "Semicolon", "Quote",
    "Enter",
    "ShiftLeft", "IntlBackslash", "KeyZ", "KeyX", "KeyC", "KeyV", "KeyB", "KeyN", "KeyM", "Comma", "Period",
    "Slash", "ShiftRight",
    "ControlLeft", "AltLeft", "Space", "AltRight", "ControlRight",
    "Insert", "Delete", "Home", "End", "PageUp", "PageDown", "ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight",
    "NumLock", "NumpadDivide", "NumpadMultiply", "NumpadSubtract", "NumpadAdd", "NumpadEnter", "NumpadDecimal",
    "Numpad0", "Numpad1", "Numpad2", "Numpad3", "Numpad4", "Numpad5", "Numpad6", "Numpad7", "Numpad8",
    "Numpad9",
    "PrintScreen", "ScrollLock", "Pause",
};

// An entry missing or added shifts every later key; a few anchors along
// the table catch that when it is built.
constexpr bool names(PhysicalKey key, std::string_view code) {
    return std::string_view(kCodeNames[static_cast<std::size_t>(key)]) == code;
}
// Ten keys spread from the first to the last must sit at their enum positions, so most shifts fail
// the build.
static_assert(names(PhysicalKey::Escape, "Escape") && names(PhysicalKey::Backspace, "Backspace") &&
              names(PhysicalKey::Backslash, "Backslash") && names(PhysicalKey::Enter, "Enter") &&
              names(PhysicalKey::ShiftRight, "ShiftRight") && names(PhysicalKey::ControlRight, "ControlRight") &&
              names(PhysicalKey::ArrowRight, "ArrowRight") && names(PhysicalKey::NumpadDecimal, "NumpadDecimal") &&
              names(PhysicalKey::Numpad9, "Numpad9") && names(PhysicalKey::Pause, "Pause"));

}  // namespace

const char* key_code_name(PhysicalKey key) {
    const auto i = static_cast<std::size_t>(key);
    // Any value at or past Count gives nullptr instead of reading past the table.
    return i < kKeyCount ? kCodeNames[i] : nullptr;
}

PhysicalKey physical_key_from_code(std::string_view code) {
    // Starts at 1 to skip None's null entry. The first match wins, and an unknown or empty code
    // gives None.
    for (std::size_t i = 1; i < kKeyCount; ++i)
        if (code == kCodeNames[i]) return static_cast<PhysicalKey>(i);
    return PhysicalKey::None;
}

}  // namespace vm
