#pragma once
// One frame's input: the only way the players reach play. The keyboard,
// game controllers, runner scripts, recordings, the network and the
// computer pilot all produce it, so a seed and the frames' records replay
// a match exactly.
#include <cstdint>

#include "platform/keyboard.h"

namespace vm {

// The shift-state bits that turn ships; `held` keeps no others.
inline constexpr std::uint16_t kRotationBits = kLeftCtrl | kLeftAlt | kRightCtrl | kRightAlt;

struct FrameInput {
    // As many keystrokes as the keyboard buffer holds.
    static constexpr int kMaxKeys = kKeyBufferSize;

    // Keystrokes typed since the previous frame, oldest first. They enter
    // the keyboard buffer before the frame reads it; the frame takes at
    // most one, and the rest wait in the buffer for later frames, as keys
    // typed quickly on one keyboard do.
    std::uint16_t keys[kMaxKeys] = {};
    std::uint8_t key_count = 0;
    // The rotation keys held during the frame (kRotationBits of the
    // shift-state word).
    std::uint16_t held = 0;

    bool add_key(std::uint16_t code) {
        if (code == 0 || key_count >= kMaxKeys) return false;
        keys[key_count++] = code;
        return true;
    }
    friend bool operator==(const FrameInput& a, const FrameInput& b) {
        if (a.key_count != b.key_count || a.held != b.held) return false;
        for (int i = 0; i < a.key_count; ++i)
            if (a.keys[i] != b.keys[i]) return false;
        return true;
    }
};

}  // namespace vm
