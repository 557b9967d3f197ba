#include "platform/keyboard.h"

#include <algorithm>

#include "platform/backend.h"

namespace vm {

namespace {
KeyBuffer buffer;
// Typed, not yet taken; no more than the buffer could ever take.
KeyBuffer typed;
unsigned shift_state = 0;
InputObserver* observer = nullptr;

bool append(KeyBuffer& b, std::uint16_t code) {
    if (b.count >= kKeyBufferSize) return false;
    b.codes[b.count++] = code;
    return true;
}

std::uint16_t pop_front(KeyBuffer& b) {
    if (b.count == 0) return 0;
    const std::uint16_t code = b.codes[0];
    std::copy(b.codes + 1, b.codes + b.count, b.codes);
    --b.count;
    return code;
}

// A menu reads what has been typed so far.
void take_all_typed() {
    for (int i = 0; i < typed.count; ++i) append(buffer, typed.codes[i]);
    typed.count = 0;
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
    if (!append(typed, code)) return;
    if (observer) observer->key_entered(code);
}

void set_shift_state(unsigned state) {
    state &= 0xFFFF;
    if (state == shift_state) return;
    shift_state = state;
    if (observer) observer->shift_changed(state);
}

void clear_keyboard() {
    buffer = KeyBuffer{};
    typed = KeyBuffer{};
    shift_state = 0;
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
