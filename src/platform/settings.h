#pragma once
// The players' settings file: the built-in key layout to start from, the
// play keys rebound, and how the window shows the screen. It is only ever
// read, at start-up; it is written only when asked (--write-config).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key_layout.h"

namespace vm {

struct SettingsFile {
    std::optional<std::string> keys;  // a built-in layout's name
    struct Binding {
        PlayAction action;
        std::vector<PhysicalKey> keys;
        int line;
    };
    std::vector<Binding> bindings;
    std::optional<bool> smooth, fullscreen, mute;
    // The computer pilot: the ships it flies (bit 1: ship 1, bit 2: ship
    // 2; 0 for none) and its level's name (easy, normal or hard).
    std::optional<unsigned> cpu;
    std::optional<std::string> cpu_level;
};

// "1", "2", "both" or "none" as ships (bit 1: ship 1, bit 2: ship 2).
std::optional<unsigned> computer_ships_from_name(std::string_view name);
// The computer pilot's levels a person may choose.
bool is_cpu_level_name(std::string_view name);

// No settings file comes near this; a larger one is not read.
inline constexpr std::size_t kLargestSettingsFile = 1 << 20;

// Reads the file's text into `out` (a UTF-8 byte-order mark at its start
// is allowed); returns "" or "LINE: what is wrong". Each setting and each
// action may be given once.
std::string read_settings(std::string_view text, SettingsFile& out);

// `base` with the file's bindings applied: a key a line names leaves the
// action the base gave it. Returns "" or "LINE: what is wrong"; an action
// left without keys is blamed on the line that took its last one.
std::string apply_bindings(const KeyLayout& base, const std::vector<SettingsFile::Binding>& bindings,
                           KeyLayout& out);

// The commented settings file for a built-in layout, every setting at
// its default.
std::string default_settings_text(std::string_view layout_name);

// $XDG_CONFIG_HOME/velmoran/settings.cfg, else ~/.config/velmoran/settings.cfg;
// "" when neither variable is set.
std::string default_settings_path();

}  // namespace vm
