#pragma once
// Which physical keys fly the ships. The game reads the held rotation keys
// as the side bits of the shift-state word (left Ctrl and left Alt for the
// left player, right Alt and right Ctrl for the right one) and fire and
// thrust as the keystrokes of d, f, F11 and F12. A layout binds keys to
// those eight actions: a rotation key sets its bit while held, a fire or
// thrust key types its action's keystroke. Keys bound to nothing behave as
// on a PC keyboard, except that only bound keys set the side bits.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keymap.h"

namespace vm {

enum class PlayAction : std::uint8_t {
    None,
    RotateLeft1, RotateRight1, Fire1, Thrust1,
    RotateLeft2, RotateRight2, Fire2, Thrust2,
};
inline constexpr PlayAction kPlayActions[] = {
    PlayAction::RotateLeft1, PlayAction::RotateRight1, PlayAction::Fire1, PlayAction::Thrust1,
    PlayAction::RotateLeft2, PlayAction::RotateRight2, PlayAction::Fire2, PlayAction::Thrust2,
};

struct KeyLayout {
    std::array<PlayAction, static_cast<std::size_t>(PhysicalKey::Count)> action{};
    PlayAction of(PhysicalKey key) const { return action[static_cast<std::size_t>(key)]; }
    std::vector<PhysicalKey> keys_for(PlayAction a) const;
    bool operator==(const KeyLayout&) const = default;
};

// The keys players have always used: left Ctrl, left Alt, d, f for the
// left player; right Alt, right Ctrl, F11, F12 for the right one.
const KeyLayout& standard_layout();
// No Ctrl or Alt at all, so no desktop shortcut can take a chord the two
// players make together: z, x, d, f for the left player; the Left, Right,
// Down and Up arrows for the right one.
const KeyLayout& arrows_layout();
// "standard" or "arrows"; null for any other name.
const KeyLayout* built_in_layout(std::string_view name);

// The layout the window and the page start with. A desktop takes some
// chords of Ctrl and Alt with other keys for itself before any program
// sees them (X11 turns Ctrl+Alt+F11 into a switch to a text console), and
// with the standard keys two players make such chords all the time: the
// left one turning with left Ctrl while the right one turns with right Alt
// and fires with F11. The arrows layout holds no Ctrl or Alt, so nothing
// can eat its keys. The headless runner, which takes keystroke codes,
// keeps the standard layout.
inline constexpr const char* kDefaultLayoutName = "arrows";

// The window's own keys, never given to the game: the screenshot and the
// fullscreen toggle. No keystroke the game reads and no held rotation key
// makes them.
inline constexpr PhysicalKey kScreenshotKey = PhysicalKey::F9;
inline constexpr PhysicalKey kFullscreenKey = PhysicalKey::F10;

// The layout the keyboard uses (the standard one until set).
const KeyLayout& key_layout();
void set_key_layout(const KeyLayout& layout);

// The shift-state bit a rotation action sets; 0 for fire and thrust.
unsigned rotation_bit(PlayAction action);
// The key whose keystroke a fire or thrust action types (D, F, F11, F12);
// None for rotation.
PhysicalKey typed_key(PlayAction action);
// Which player (1 or 2) an action belongs to.
int action_player(PlayAction action);

// Settings-file names: "p1_rotate_left" ... "p2_thrust"; key names such as
// "lctrl", "z", "f11", "left", "kp_5", "space" (any case).
const char* action_name(PlayAction action);
PlayAction action_from_name(std::string_view name);
const char* key_name(PhysicalKey key);
PhysicalKey key_from_name(std::string_view name);

// Why `key` cannot do `action` ("" when it can): keys the menus need
// (letters A to J, I, P, C, S, digits, '.', '-', Enter, Backspace, ESC)
// may only do what they already type (d fires and f thrusts for the left
// player); the window's own keys and the lock keys do nothing else.
std::string binding_problem(PhysicalKey key, PlayAction action);

// The instructions page's rows for rotate left, rotate right, fire and
// thrust with the layout in use ("computer" for a ship the computer pilot
// flies), or null when it is the standard layout and people fly both
// ships (the page then shows its own rows).
const char* key_table_rows();

}  // namespace vm
