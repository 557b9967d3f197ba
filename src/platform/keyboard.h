#pragma once
// The keyboard as the PC BIOS service gives it: a buffer of 16-bit
// keystroke codes (scan code x 256 + character code) and a shift-state word.
//
// Keystrokes typed (push_key) wait in a queue of their own until the game
// takes them: a menu's read takes them into the buffer at once, and play
// takes them once a frame as part of that frame's input (FrameInput), so
// the buffer itself changes only through the game and can be saved and
// restored with the rest of its state.
#include <cstdint>
#include <string>

namespace vm {

// Shift-state bits; the low byte is the usual one.
inline constexpr unsigned kRightShift = 0x0001, kLeftShift = 0x0002, kCtrl = 0x0004,
                          kAlt = 0x0008, kCapsLock = 0x0040;
inline constexpr unsigned kLeftCtrl = 0x0100, kLeftAlt = 0x0200, kRightCtrl = 0x0400,
                          kRightAlt = 0x0800;

inline constexpr int kKeyBufferSize = 16;

// The buffer: codes[0] is the oldest keystroke.
struct KeyBuffer {
    std::uint16_t codes[kKeyBufferSize] = {};
    std::uint8_t count = 0;
};

// Service 12h: the extended shift-state word.
unsigned read_shift_state();
// Service 11h: 0 if no key waits, else its code (left queued).
std::uint16_t key_waiting();
// Service 10h: takes the next key, waiting for one.
std::uint16_t read_key();

// Waits (sleeping, never spinning) until a keystroke is in the buffer.
void wait_for_key();

// Told of every keystroke typed, every change of the shift-state word and
// every console line typed whole, whoever caused it (used to record a match).
class InputObserver {
public:
    virtual ~InputObserver() = default;
    virtual void key_entered(std::uint16_t code) = 0;
    virtual void shift_changed(unsigned state) = 0;
    // A whole line typed at the console input (a script's `line`).
    virtual void line_entered(const std::string& /*text*/) {}
};
void set_input_observer(InputObserver* observer);
InputObserver* input_observer();

// For backends and input sources: a keystroke is typed (dropped when
// kKeyBufferSize are already waiting to be taken, and when it is 0, which
// means no key), and the shift-state
// word is set from the keys held.
void push_key(std::uint16_t code);
void set_shift_state(unsigned state);
void clear_keyboard();

// Ships a computer pilot flies (bit 1: ship 1, bit 2: ship 2). Their side
// bits of the shift-state word come from the pilot alone, and while play
// keys are kept (during play, never in a menu, where d and f are letters)
// the keystrokes that fire or thrust them are dropped when people type
// them, before anyone sees them, so a recording holds only what played.
void set_computer_ships(unsigned ships);
unsigned computer_ships();
void keep_computer_play_keys(bool on);
// The pilot's side: its held rotation bits (only the computer ships' side
// bits count) and its keystrokes, observed as any typed keystroke.
void set_pilot_shift_bits(unsigned bits);
void push_pilot_key(std::uint16_t code);
// The side bits (kLeftCtrl | kLeftAlt, kRightCtrl | kRightAlt) of a ship.
unsigned ship_side_bits(int ship);

// For play: the keystrokes typed and not yet taken, oldest first, at most
// `most`; returns how many were taken.
int take_typed_keys(std::uint16_t* into, int most);
// A keystroke enters the buffer (dropped when it is full).
void enter_key(std::uint16_t code);
// The oldest buffered keystroke taken, or 0 when the buffer is empty
// (typed keystrokes not yet taken are not looked at).
std::uint16_t take_buffered_key();
// The buffer itself, for saving and restoring the game's state.
const KeyBuffer& key_buffer();
void set_key_buffer(const KeyBuffer& buffer);

}  // namespace vm
