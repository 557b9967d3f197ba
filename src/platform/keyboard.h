#pragma once
// The keyboard as the PC BIOS service gives it: a buffer of 16-bit
// keystroke codes (scan code x 256 + character code) and a shift-state word.
#include <cstdint>

namespace vm {

// Shift-state bits; the low byte is the usual one.
inline constexpr unsigned kRightShift = 0x0001, kLeftShift = 0x0002, kCtrl = 0x0004,
                          kAlt = 0x0008, kCapsLock = 0x0040;
inline constexpr unsigned kLeftCtrl = 0x0100, kLeftAlt = 0x0200, kRightCtrl = 0x0400,
                          kRightAlt = 0x0800;

inline constexpr int kKeyBufferSize = 16;

// Service 12h: the extended shift-state word.
unsigned read_shift_state();
// Service 11h: 0 if no key waits, else its code (left queued).
std::uint16_t key_waiting();
// Service 10h: takes the next key, waiting for one.
std::uint16_t read_key();

// Waits (sleeping, never spinning) until a keystroke is in the buffer.
void wait_for_key();

// Told of every keystroke that enters the buffer and every change of the
// shift-state word, whoever caused it (used to record a match).
class InputObserver {
public:
    virtual ~InputObserver() = default;
    virtual void key_entered(std::uint16_t code) = 0;
    virtual void shift_changed(unsigned state) = 0;
};
void set_input_observer(InputObserver* observer);

// For backends: a keystroke enters the buffer (dropped when full), and the
// shift-state word is set from the keys held.
void push_key(std::uint16_t code);
void set_shift_state(unsigned state);
void clear_keyboard();

}  // namespace vm
