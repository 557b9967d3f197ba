#include "platform/keyboard.h"

#include <deque>

#include "platform/backend.h"

namespace vm {

namespace {
std::deque<std::uint16_t> buffer;
unsigned shift_state = 0;
InputObserver* observer = nullptr;
}  // namespace

unsigned read_shift_state() { return shift_state; }

std::uint16_t key_waiting() { return buffer.empty() ? 0 : buffer.front(); }

void wait_for_key() {
    while (buffer.empty()) wait_for_input();
}

std::uint16_t read_key() {
    wait_for_key();
    const std::uint16_t code = buffer.front();
    buffer.pop_front();
    return code;
}

void set_input_observer(InputObserver* o) { observer = o; }

void push_key(std::uint16_t code) {
    if (static_cast<int>(buffer.size()) >= kKeyBufferSize) return;
    buffer.push_back(code);
    if (observer) observer->key_entered(code);
}

void set_shift_state(unsigned state) {
    state &= 0xFFFF;
    if (state == shift_state) return;
    shift_state = state;
    if (observer) observer->shift_changed(state);
}

void clear_keyboard() {
    buffer.clear();
    shift_state = 0;
}

}  // namespace vm
