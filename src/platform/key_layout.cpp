/*
 * Holds the table of nameable keys, the eight play actions with their shift-state bits and typed
 * keys, and the layout in use. A layout is an array indexed by physical key, built from lists of
 * bindings. Lookups by name lower-case the input and scan these tables in order. binding_problem
 * checks a proposed binding against the window's keys, the lock keys and the menu keys.
 * key_table_rows writes the instructions page's key table from the current layout and from which
 * ships the computer flies.
 */
#include "platform/key_layout.h"

#include <algorithm>
#include <cctype>

#include "platform/keyboard.h"

namespace vm {

namespace {

using K = PhysicalKey;
using A = PlayAction;

struct KeyNames {
    PhysicalKey key;
    const char* name;     // in settings files
    const char* display;  // on the instructions page, before "key"
};

// Settings names are all lower-case because key_from_name compares the lower-cased input against
// them.
constexpr KeyNames kKeyNames[] = {
    {K::Escape, "esc", "ESC"},
    {K::F1, "f1", "F1"}, {K::F2, "f2", "F2"}, {K::F3, "f3", "F3"}, {K::F4, "f4", "F4"},
    {K::F5, "f5", "F5"}, {K::F6, "f6", "F6"}, {K::F7, "f7", "F7"}, {K::F8, "f8", "F8"},
    {K::F9, "f9", "F9"}, {K::F10, "f10", "F10"}, {K::F11, "f11", "F11"}, {K::F12, "f12", "F12"},
    {K::Backquote, "backquote", "`"},
    {K::Digit1, "1", "1"}, {K::Digit2, "2", "2"}, {K::Digit3, "3", "3"}, {K::Digit4, "4", "4"},
    {K::Digit5, "5", "5"}, {K::Digit6, "6", "6"}, {K::Digit7, "7", "7"}, {K::Digit8, "8", "8"},
    {K::Digit9, "9", "9"}, {K::Digit0, "0", "0"},
    {K::Minus, "minus", "-"}, {K::Equal, "equal", "="}, {K::Backspace, "backspace", "Backspace"},
    {K::Tab, "tab", "Tab"},
    {K::Q, "q", "q"}, {K::W, "w", "w"}, {K::E, "e", "e"}, {K::R, "r", "r"}, {K::T, "t", "t"},
    {K::Y, "y", "y"}, {K::U, "u", "u"}, {K::I, "i", "i"}, {K::O, "o", "o"}, {K::P, "p", "p"},
    {K::BracketLeft, "lbracket", "["}, {K::BracketRight, "rbracket", "]"}, {K::Backslash, "backslash", "\\"},
    {K::CapsLock, "capslock", "Caps Lock"},
    {K::A, "a", "a"}, {K::S, "s", "s"}, {K::D, "d", "d"}, {K::F, "f", "f"}, {K::G, "g", "g"},
    {K::H, "h", "h"}, {K::J, "j", "j"}, {K::K, "k", "k"}, {K::L, "l", "l"},
    {K::Semicolon, "semicolon", ";"}, {K::Quote, "quote", "'"}, {K::Enter, "enter", "Enter"},
    {K::ShiftLeft, "lshift", "left Shift"}, {K::IntlBackslash, "intl_backslash", "< >"},
    {K::Z, "z", "z"}, {K::X, "x", "x"}, {K::C, "c", "c"}, {K::V, "v", "v"}, {K::B, "b", "b"},
    {K::N, "n", "n"}, {K::M, "m", "m"},
    {K::Comma, "comma", ","}, {K::Period, "period", "."}, {K::Slash, "slash", "/"},
    {K::ShiftRight, "rshift", "right Shift"},
    {K::ControlLeft, "lctrl", "left Ctrl"}, {K::AltLeft, "lalt", "left Alt"}, {K::Space, "space", "Space"},
    {K::AltRight, "ralt", "right Alt"}, {K::ControlRight, "rctrl", "right Ctrl"},
    {K::Insert, "ins", "Insert"}, {K::Delete, "del", "Delete"}, {K::Home, "home", "Home"}, {K::End, "end", "End"},
    {K::PageUp, "pgup", "Page Up"}, {K::PageDown, "pgdn", "Page Down"},
    {K::ArrowUp, "up", "Up arrow"}, {K::ArrowDown, "down", "Down arrow"},
    {K::ArrowLeft, "left", "Left arrow"}, {K::ArrowRight, "right", "Right arrow"},
    {K::NumLock, "numlock", "Num Lock"},
    {K::NumpadDivide, "kp_slash", "keypad /"}, {K::NumpadMultiply, "kp_star", "keypad *"},
    {K::NumpadSubtract, "kp_minus", "keypad -"}, {K::NumpadAdd, "kp_plus", "keypad +"},
    {K::NumpadEnter, "kp_enter", "keypad Enter"}, {K::NumpadDecimal, "kp_period", "keypad ."},
    {K::Numpad0, "kp_0", "keypad 0"}, {K::Numpad1, "kp_1", "keypad 1"}, {K::Numpad2, "kp_2", "keypad 2"},
    {K::Numpad3, "kp_3", "keypad 3"}, {K::Numpad4, "kp_4", "keypad 4"}, {K::Numpad5, "kp_5", "keypad 5"},
    {K::Numpad6, "kp_6", "keypad 6"}, {K::Numpad7, "kp_7", "keypad 7"}, {K::Numpad8, "kp_8", "keypad 8"},
    {K::Numpad9, "kp_9", "keypad 9"},
    {K::PrintScreen, "prtsc", "Print Screen"}, {K::ScrollLock, "scrolllock", "Scroll Lock"},
    {K::Pause, "pause", "Pause"},
};

const KeyNames* names_of(PhysicalKey key) {
    for (const auto& n : kKeyNames)
        if (n.key == key) return &n;
    return nullptr;
}

struct ActionInfo {
    PlayAction action;
    const char* name;
    unsigned bit;
    PhysicalKey typed;
};

// Rotation actions carry their shift-state bit and no typed key; fire and thrust carry bit 0 and
// the key whose keystroke they type.
constexpr ActionInfo kActions[] = {
    {A::RotateLeft1, "p1_rotate_left", kLeftCtrl, K::None},
    {A::RotateRight1, "p1_rotate_right", kLeftAlt, K::None},
    {A::Fire1, "p1_fire", 0, K::D},
    {A::Thrust1, "p1_thrust", 0, K::F},
    {A::RotateLeft2, "p2_rotate_left", kRightAlt, K::None},
    {A::RotateRight2, "p2_rotate_right", kRightCtrl, K::None},
    {A::Fire2, "p2_fire", 0, K::F11},
    {A::Thrust2, "p2_thrust", 0, K::F12},
};

const ActionInfo* info(PlayAction action) {
    for (const auto& a : kActions)
        if (a.action == action) return &a;
    return nullptr;
}

KeyLayout make_layout(std::initializer_list<std::pair<PhysicalKey, PlayAction>> bindings) {
    KeyLayout layout;
    // A later pair for the same key overwrites an earlier one. Keys that are not listed stay
    // PlayAction::None through value-initialisation.
    for (const auto& [key, action] : bindings) layout.action[static_cast<std::size_t>(key)] = action;
    return layout;
}

// Copied from the standard layout during static initialisation, so key_layout() gives the standard
// bindings until set_key_layout is called.
KeyLayout current = standard_layout();

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Keys a menu reads: the title's I, P, C; the final screen's S, C; the
// editor's letters and everything a number is typed with.
bool menu_needs(PhysicalKey key) {
    // D and F appear here as well: binding_problem still lets them keep their own typed actions,
    // p1_fire and p1_thrust.
    switch (key) {
        case K::Escape: case K::Enter: case K::Backspace:
        case K::A: case K::B: case K::C: case K::D: case K::E: case K::F: case K::G: case K::H:
        case K::I: case K::J: case K::P: case K::S:
        case K::Digit0: case K::Digit1: case K::Digit2: case K::Digit3: case K::Digit4:
        case K::Digit5: case K::Digit6: case K::Digit7: case K::Digit8: case K::Digit9:
        case K::Period: case K::Minus:
            return true;
        default:
            return false;
    }
}

// "d key", "z/q key"; the first key alone when all would not fit the column.
std::string page_label(const std::vector<PhysicalKey>& keys, std::size_t width) {
    if (keys.empty()) return "none";
    std::string all;
    for (const PhysicalKey k : keys) {
        if (!all.empty()) all += "/";
        all += names_of(k)->display;
    }
    all += " key";
    // The joined names are kept while shorter than the column width, leaving room for a space. For
    // example, z and q give "z/q key", 7 characters, which fits a width of 16.
    if (all.size() < width || keys.size() < 2) return all;
    return std::string(names_of(keys.front())->display) + " key";
}

std::string padded(std::string s, std::size_t width) {
    // Pads to `width` but always adds at least one trailing space, so a cell that is too long
    // still stays apart from the next column.
    s.resize(std::max(width, s.size() + 1), ' ');
    return s;
}

}  // namespace

std::vector<PhysicalKey> KeyLayout::keys_for(PlayAction a) const {
    std::vector<PhysicalKey> keys;
    // The check for None keeps unbound keys from being listed for None; keys come back in
    // PhysicalKey order.
    for (std::size_t i = 0; i < action.size(); ++i)
        if (action[i] == a && a != PlayAction::None) keys.push_back(static_cast<PhysicalKey>(i));
    return keys;
}

const KeyLayout& standard_layout() {
    // A function-local static, built on first use, so `current` can copy it safely during static
    // initialisation.
    static const KeyLayout layout = make_layout({
        {K::ControlLeft, A::RotateLeft1}, {K::AltLeft, A::RotateRight1}, {K::D, A::Fire1}, {K::F, A::Thrust1},
        {K::AltRight, A::RotateLeft2}, {K::ControlRight, A::RotateRight2}, {K::F11, A::Fire2}, {K::F12, A::Thrust2},
    });
    return layout;
}

const KeyLayout& arrows_layout() {
    static const KeyLayout layout = make_layout({
        {K::Z, A::RotateLeft1}, {K::X, A::RotateRight1}, {K::D, A::Fire1}, {K::F, A::Thrust1},
        {K::ArrowLeft, A::RotateLeft2}, {K::ArrowRight, A::RotateRight2}, {K::ArrowDown, A::Fire2},
        {K::ArrowUp, A::Thrust2},
    });
    return layout;
}

const KeyLayout* built_in_layout(std::string_view name) {
    // Lower-cased first, so "Arrows" or "STANDARD" also match.
    const std::string n = lower(name);
    if (n == "standard") return &standard_layout();
    if (n == "arrows") return &arrows_layout();
    return nullptr;
}

const KeyLayout& key_layout() { return current; }
void set_key_layout(const KeyLayout& layout) { current = layout; }

unsigned rotation_bit(PlayAction action) {
    const ActionInfo* a = info(action);
    // Actions not in kActions, None among them, give bit 0.
    return a ? a->bit : 0;
}

PhysicalKey typed_key(PlayAction action) {
    const ActionInfo* a = info(action);
    return a ? a->typed : K::None;
}

// Every action other than None and player 1's four belongs to player 2, which holds for the eight
// actions.
int action_player(PlayAction action) {
    switch (action) {
        case A::RotateLeft1: case A::RotateRight1: case A::Fire1: case A::Thrust1: return 1;
        case A::None: return 0;
        default: return 2;
    }
}

const char* action_name(PlayAction action) {
    const ActionInfo* a = info(action);
    return a ? a->name : "";
}

PlayAction action_from_name(std::string_view name) {
    const std::string n = lower(name);
    for (const auto& a : kActions)
        if (n == a.name) return a.action;
    return A::None;
}

const char* key_name(PhysicalKey key) {
    const KeyNames* n = names_of(key);
    return n ? n->name : "";
}

PhysicalKey key_from_name(std::string_view name) {
    const std::string n = lower(name);
    for (const auto& k : kKeyNames)
        if (n == k.name) return k.key;
    return K::None;
}

std::string binding_problem(PhysicalKey key, PlayAction action) {
    const std::string name = key_name(key);
    // The window's own keys are checked first, then the lock keys, then the menu keys.
    if (key == kScreenshotKey) return name + " is the window's screenshot key";
    if (key == kFullscreenKey) return name + " is the window's fullscreen key";
    if (toggled_lock_bit(key)) return name + " is a lock key";
    // A menu key may only be bound to the action that already types it. D to Fire1 passes because
    // typed_key(Fire1) is D, but D to Fire2 is refused. A rotation action's typed key is None, so
    // no menu key can rotate.
    if (menu_needs(key) && typed_key(action) != key) {
        if (key == K::D) return name + " is needed by the menus; it can only be p1_fire";
        if (key == K::F) return name + " is needed by the menus; it can only be p1_thrust";
        return name + " is needed by the menus";
    }
    return "";
}

const char* key_table_rows() {
    // The returned pointer points into this string, so it stays valid only until the next call
    // rebuilds it.
    static std::string rows;
    const unsigned computer = computer_ships();
    // Returning null here lets the page show its own rows for the standard keys with two human
    // pilots.
    if (current == standard_layout() && computer == 0) return nullptr;
    // The page's columns: function at 10, left player at 24, right player
    // at 40, method at 57.
    struct Row {
        const char* function;
        PlayAction left, right;
        const char* method;
    };
    constexpr Row kRows[] = {
        {"Rotate left", A::RotateLeft1, A::RotateLeft2, "Hold down"},
        {"Rotate right", A::RotateRight1, A::RotateRight2, "Hold down"},
        {"Fire", A::Fire1, A::Fire2, "Tap"},
        {"Thrust", A::Thrust1, A::Thrust2, "Tap"},
    };
    rows.clear();
    for (const Row& r : kRows) {
        // Ten spaces plus the function name padded to 14 put the left column at 24. Then 16 more
        // reach 40 and 17 more reach 57, as long as no cell overflows.
        rows += std::string(10, ' ') + padded(r.function, 14);
        // A ship the computer flies has no keys of its own.
        rows += padded(computer & 1 ? "computer" : page_label(current.keys_for(r.left), 16), 16);
        rows += padded(computer & 2 ? "computer" : page_label(current.keys_for(r.right), 17), 17);
        rows += std::string(r.method) + "\n";
    }
    return rows.c_str();
}

}  // namespace vm
