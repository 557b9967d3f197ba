/*
 * Holds the BIOS-style keyboard: a queue of typed keystrokes, the buffer the game reads, and the
 * shift-state word. Keystrokes come in through push_key and push_pilot_key, and each one accepted
 * is passed to the observer; push_key first drops the computer ships' play keys while they are
 * kept. Menus read through key_waiting and read_key, which move the whole queue into the buffer.
 * Play takes the queue with take_typed_keys and feeds the buffer with enter_key. The published
 * shift word mixes device bits with pilot bits and is announced only when it changes.
 */
#include "platform/keyboard.h"

#include <algorithm>

#include "platform/backend.h"
#include "platform/keymap.h"

namespace vm {

namespace {
KeyBuffer buffer;
// Typed, not yet taken; no more than the buffer could ever take.
KeyBuffer typed;
// The last published word; publish_shift_state compares against it so the observer hears only real
// changes.
unsigned shift_state = 0;
InputObserver* observer = nullptr;
// The computer's ships, their play keys kept from people during play,
// the shift state the devices last gave and the pilot's rotation bits.
unsigned computer = 0;
bool keep_play_keys = false;
unsigned device_state = 0;
unsigned pilot_bits = 0;

bool append(KeyBuffer& b, std::uint16_t code) {
    // 0 is "no key": it would stand at the front of the buffer for ever.
    if (code == 0 || b.count >= kKeyBufferSize) return false;
    b.codes[b.count++] = code;
    return true;
}

std::uint16_t pop_front(KeyBuffer& b) {
    if (b.count == 0) return 0;
    const std::uint16_t code = b.codes[0];
    // Shifts the remaining codes down one place so codes[0] stays the oldest.
    std::copy(b.codes + 1, b.codes + b.count, b.codes);
    --b.count;
    return code;
}

// A menu reads what has been typed so far.
void take_all_typed() {
    // Codes that find the buffer full are dropped, yet the queue is emptied anyway.
    for (int i = 0; i < typed.count; ++i) append(buffer, typed.codes[i]);
    typed.count = 0;
}

unsigned computer_side_bits() { return ship_side_bits(computer & 1 ? 1 : 0) | ship_side_bits(computer & 2 ? 2 : 0); }

bool computer_play_key(std::uint16_t code) {
    if (!keep_play_keys) return false;
    if ((computer & 1) && (plain_ctrl_or_alt(code, PhysicalKey::D) || plain_ctrl_or_alt(code, PhysicalKey::F)))
        return true;
    return (computer & 2) && (plain_ctrl_or_alt(code, PhysicalKey::F11) || plain_ctrl_or_alt(code, PhysicalKey::F12));
}

void type(std::uint16_t code) {
    if (!append(typed, code)) return;
    if (observer) observer->key_entered(code);
}

void publish_shift_state() {
    const unsigned side = computer_side_bits();
    // Side bits of computer ships come from the pilot and all other bits from the devices. With
    // computer 1 the side bits are 0x0300, so device 0x0304 and pilot bits 0x0800 publish 0x0004.
    const unsigned state = ((device_state & ~side) | (pilot_bits & side)) & 0xFFFF;
    if (state == shift_state) return;
    shift_state = state;
    if (observer) observer->shift_changed(state);
}
}  // namespace

unsigned read_shift_state() { return shift_state; }

std::uint16_t key_waiting() {
    take_all_typed();
    return buffer.count ? buffer.codes[0] : 0;
}

void wait_for_key() {
    while (!key_waiting()) wait_for_input();
}

std::uint16_t read_key() {
    wait_for_key();
    return pop_front(buffer);
}

void set_input_observer(InputObserver* o) { observer = o; }
InputObserver* input_observer() { return observer; }

void push_key(std::uint16_t code) {
    if (!computer_play_key(code)) type(code);
}

void set_shift_state(unsigned state) {
    device_state = state;
    publish_shift_state();
}

void clear_keyboard() {
    buffer = KeyBuffer{};
    typed = KeyBuffer{};
    // The computer ship settings and keep_play_keys survive, and the observer is not told of the
    // cleared word.
    shift_state = device_state = pilot_bits = 0;
}

void set_computer_ships(unsigned ships) {
    // Only the bits for ships 1 and 2 are kept. Republishing makes a side switch between device
    // and pilot bits at once.
    computer = ships & 3;
    publish_shift_state();
}
unsigned computer_ships() { return computer; }
void keep_computer_play_keys(bool on) { keep_play_keys = on; }

void set_pilot_shift_bits(unsigned bits) {
    pilot_bits = bits;
    publish_shift_state();
}
void push_pilot_key(std::uint16_t code) { type(code); }

unsigned ship_side_bits(int ship) {
    return ship == 1 ? kLeftCtrl | kLeftAlt : ship == 2 ? kRightCtrl | kRightAlt : 0;
}

int take_typed_keys(std::uint16_t* into, int most) {
    const int n = std::min<int>(most, typed.count);
    std::copy(typed.codes, typed.codes + n, into);
    std::copy(typed.codes + n, typed.codes + typed.count, typed.codes);
    typed.count = static_cast<std::uint8_t>(typed.count - n);
    return n;
}

void enter_key(std::uint16_t code) { append(buffer, code); }

std::uint16_t take_buffered_key() { return pop_front(buffer); }

const KeyBuffer& key_buffer() { return buffer; }
void set_key_buffer(const KeyBuffer& b) { buffer = b; }

}  // namespace vm
