#pragma once
// SDL's scancodes (physical key positions) as the keys of a PC keyboard.
#include <SDL.h>

#include "platform/keymap.h"

namespace vm {

PhysicalKey physical_key(SDL_Scancode scancode);
// The lock toggles SDL reports, as shift-state bits.
unsigned lock_bits(SDL_Keymod mods);

}  // namespace vm
