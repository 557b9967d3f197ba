#pragma once
// The SDL2 window: the screen scaled by whole factors (or smoothly), keys
// read by physical position through the key layout, up to two game
// controllers, play paced at 60 frames per second, a screenshot key and a
// fullscreen key. Its players_input() is the keyboard and controllers; with
// another input source in use (a recording replayed) they are left alone.
#include <memory>

#include "platform/backend.h"

namespace vm {

struct WindowOptions {
    bool smooth = false;      // fill the window at 4:3, filtered, instead of whole multiples
    bool fullscreen = false;  // start in borderless fullscreen
    bool mute = false;        // no beep through the sound device
};

std::unique_ptr<Backend> make_sdl_backend(const WindowOptions& options);

}  // namespace vm
