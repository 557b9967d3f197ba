/*
 * Keeps the input source in use, falling back to one that never supplies anything. It also builds
 * a frame's input from the typed keys and the held rotation bits.
 */
#include "platform/input_source.h"

namespace vm {

namespace {

class NoInput : public InputSource {
public:
    bool supply_input() override { return false; }
};

NoInput no_input;
InputSource* current = &no_input;

}  // namespace

FrameInput InputSource::next_frame() { return typed_frame_input(); }

FrameInput typed_frame_input() {
    FrameInput input;
    input.key_count = static_cast<std::uint8_t>(take_typed_keys(input.keys, FrameInput::kMaxKeys));
    input.held = static_cast<std::uint16_t>(read_shift_state() & kRotationBits);
    return input;
}

// A null source is replaced by the fallback, so input_source() always has a source to return.
void set_input_source(InputSource* source) { current = source ? source : &no_input; }
InputSource& input_source() { return *current; }

}  // namespace vm
