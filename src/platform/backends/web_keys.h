#pragma once
// The page's keyboard: KeyboardEvent.code names the physical key, so
// every layout plays the same and left and right Ctrl and Alt stay apart.
#include <string_view>

#include "platform/keymap.h"

namespace vm {

// The KeyboardEvent.code of a key ("KeyD", "ControlRight", "F11", ...),
// nullptr for PhysicalKey::None and Count.
const char* key_code_name(PhysicalKey key);
// The key a KeyboardEvent.code names, PhysicalKey::None when no PC key.
PhysicalKey physical_key_from_code(std::string_view code);

}  // namespace vm
