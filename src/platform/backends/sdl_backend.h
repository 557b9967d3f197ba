#pragma once
// The SDL2 window: the screen scaled by whole factors, keys read by
// physical position, play paced at 60 frames per second.
#include <memory>

#include "platform/backend.h"

namespace vm {

std::unique_ptr<Backend> make_sdl_backend();

}  // namespace vm
