#pragma once
// The SDL2 window: the screen scaled by whole factors (or smoothly), keys
// read by physical position through the key layout, up to two game
// controllers, play paced at 60 frames per second, a screenshot key and a
// fullscreen key; or a recording replayed in it.
#include <memory>

#include "platform/backend.h"

namespace vm {

class ScriptPlayer;

struct WindowOptions {
    bool smooth = false;      // fill the window at 4:3, filtered, instead of whole multiples
    bool fullscreen = false;  // start in borderless fullscreen
    bool mute = false;        // no beep through the sound device
    // Replays this script instead of reading the players' keys and
    // controllers (the window's own keys still work).
    ScriptPlayer* replay = nullptr;
};

std::unique_ptr<Backend> make_sdl_backend(const WindowOptions& options);

}  // namespace vm
