#pragma once
// What a PC keyboard and its BIOS make of physical key presses: the
// shift-state word from the keys held (left and right apart), the lock
// toggles, keystrokes into the buffer, and the keyboard's own typematic
// repeat. Any backend feeds it presses and releases; time is passed in, so
// the repeat does not depend on the backend's own repeat events. The key
// layout in use (platform/key_layout.h) decides which keys set the side
// bits the game reads for rotation and which type fire and thrust.
#include <bitset>
#include <chrono>
#include <optional>

#include "platform/keymap.h"

namespace vm {

using KeyClock = std::chrono::steady_clock;

// The last key pressed repeats after the delay, then once per period, as
// long as it is held (a PC keyboard's defaults: about 500 ms, 10 a second).
inline constexpr auto kTypematicDelay = std::chrono::milliseconds(500);
inline constexpr auto kTypematicPeriod = std::chrono::milliseconds(100);
// After a stall (the program busy, the window dragged) no more repeats
// than this are delivered at once; the rest are dropped.
inline constexpr int kTypematicCatchUp = 3;

class TypematicKeyboard {
public:
    // Every call publishes the shift-state word and pushes keystrokes into
    // the buffer of platform/keyboard.h.
    void press(PhysicalKey key, KeyClock::time_point now);
    void release(PhysicalKey key, KeyClock::time_point now);
    // Delivers the repeats due by `now`.
    void advance(KeyClock::time_point now);
    // The window lost the keyboard: nothing is held any more, no key
    // repeats, and the keystroke buffer is emptied. The locks stay.
    void focus_lost();
    // The lock toggles as the system knows them (kCapsLock, kNumLock,
    // kScrollLock), for when the keyboard comes back to the window.
    void set_locks(unsigned locks);
    // Rotation bits held by other devices (game controllers), added to the
    // shift-state word.
    void set_device_bits(unsigned bits);

    unsigned shift_state() const;
    // When the next repeat is due, if a key repeats.
    std::optional<KeyClock::time_point> next_repeat() const;

private:
    void publish() const;

    std::bitset<static_cast<std::size_t>(PhysicalKey::Count)> held_;
    unsigned locks_ = 0;
    unsigned device_bits_ = 0;
    PhysicalKey repeating_ = PhysicalKey::None;
    KeyClock::time_point next_repeat_{};
};

}  // namespace vm
