// Placeholder table: a handful of keys until the full PC keyboard lands.
#include "platform/keymap.h"

#include <string>

#include "platform/keyboard.h"

namespace vm {

std::uint16_t keystroke_code(PhysicalKey, unsigned) { return 0; }

bool keystroke_code_from_name(std::string_view name, std::uint16_t& code) {
    static const struct { const char* name; std::uint16_t code; } names[] = {
        {"p", 0x1970}, {"P", 0x1950}, {"c", 0x2E63}, {"C", 0x2E43}, {"i", 0x1769}, {"I", 0x1749},
        {"s", 0x1F73}, {"S", 0x1F53}, {"d", 0x2064}, {"f", 0x2166}, {"F11", 0x8500}, {"F12", 0x8600},
        {"esc", 0x011B}, {"enter", 0x1C0D}, {"ctrl+d", 0x2004}, {"ctrl+f", 0x2106},
        {"alt+d", 0x2000}, {"alt+f", 0x2100}, {"kp_enter", 0xE00D},
    };
    for (const auto& n : names)
        if (name == n.name) {
            code = n.code;
            return true;
        }
    return false;
}

}  // namespace vm
