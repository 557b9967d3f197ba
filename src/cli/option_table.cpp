// The game's options, one row each: its name, whether it takes a value,
// its line of --help and how it is stored. A new option is a field in
// CommandLine and a row here.
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "cli/command_line.h"
#include "net/address.h"
#include "platform/key_layout.h"
#include "platform/settings.h"

namespace vm {

namespace {

using V = OptionValue;

std::string whole_number(const std::string& text, std::uint32_t& out) {
    const bool digits = !text.empty() && text.size() <= 10 && text.find_first_not_of("0123456789") == std::string::npos;
    const unsigned long long v = digits ? std::strtoull(text.c_str(), nullptr, 10) : 0;
    if (!digits || v > 0xFFFFFFFFull) return "is not a whole number from 0 to 4294967295";
    out = static_cast<std::uint32_t>(v);
    return "";
}

const OptionRow kRows[] = {
    {"--help", V::None, "", "show this help and end",
     [](CommandLine& l, const std::string&) { return l.help = true, std::string(); }},
    {"--version", V::None, "", "show the version and end",
     [](CommandLine& l, const std::string&) { return l.version = true, std::string(); }},
    {"--seed", V::Required, "N", "seed the random generator with N, not the clock",
     [](CommandLine& l, const std::string& v) {
         std::uint32_t seed = 0;
         std::string wrong = whole_number(v, seed);
         if (wrong.empty()) l.start.seed = seed;
         return wrong;
     }},
    {"--keys", V::Required, "LAYOUT", "the key layout: arrows (the default) or standard",
     [](CommandLine& l, const std::string& v) {
         if (!built_in_layout(v)) return std::string("is not a key layout: --keys standard|arrows");
         return l.keys = v, std::string();
     }},
    {"--data", V::Required, "DIR", "read the pictures and fonts from DIR, not where they are found",
     [](CommandLine& l, const std::string& v) {
         std::error_code error;
         if (!std::filesystem::is_directory(v, error)) return std::string("is not a folder");
         return l.data = v, std::string();
     }},
    {"--config", V::Required, "FILE", "read the settings from FILE, not the default file",
     [](CommandLine& l, const std::string& v) { return l.config = v, std::string(); }},
    {"--write-config", V::Optional, "FILE", "write the default settings to FILE (or the default file)",
     [](CommandLine& l, const std::string& v) {
         l.write_config = true;
         return l.write_config_path = v, std::string();
     }},
    {"--smooth", V::None, "", "fill the window at 4:3, smoothly scaled",
     [](CommandLine& l, const std::string&) { return l.window.smooth = true, std::string(); }},
    {"--fullscreen", V::None, "", "start in borderless fullscreen (F10 switches)",
     [](CommandLine& l, const std::string&) { return l.window.fullscreen = true, std::string(); }},
    {"--mute", V::None, "", "no beep through the sound device",
     [](CommandLine& l, const std::string&) { return l.window.mute = true, std::string(); }},
    {"--record", V::Required, "FILE", "write the match to FILE as a runner script, as it is played",
     [](CommandLine& l, const std::string& v) { return l.record = v, std::string(); }},
    {"--replay", V::Required, "FILE", "replay a recording (any runner script) in the window",
     [](CommandLine& l, const std::string& v) { return l.replay = v, std::string(); }},
    {"--cpu", V::Required, "1|2|both", "the computer flies ship 1, ship 2 or both (a demo)",
     [](CommandLine& l, const std::string& v) {
         l.cpu = computer_ships_from_name(v);
         if (!l.cpu || *l.cpu == 0) return std::string("is not a ship: --cpu 1|2|both");
         return std::string();
     }},
    {"--cpu-level", V::Required, "LEVEL", "the computer pilot's level: easy, normal (default) or hard",
     [](CommandLine& l, const std::string& v) {
         if (!is_cpu_level_name(v)) return std::string("is not a level: --cpu-level easy|normal|hard");
         return l.cpu_level = pilot_level_from_name(v), std::string();
     }},
    {"--headless", V::None, "", "run without a window, following --script FILE",
     [](CommandLine& l, const std::string&) { return l.headless = true, std::string(); }},
    {"--script", V::Required, "FILE", "the runner script for --headless",
     [](CommandLine& l, const std::string& v) { return l.script = v, std::string(); }},
    {"--host", V::Optional, "PORT", "host an online match on UDP PORT (7311) and wait for the other player",
     [](CommandLine& l, const std::string& v) {
         l.hosting = true;
         net::Address address;
         if (std::string wrong = net::parse_address(v, true, address); !wrong.empty()) return wrong;
         return l.host_address = v, std::string();
     }},
    {"--join", V::Required, "HOST[:PORT]", "join the online match hosted at HOST (port 7311 unless given)",
     [](CommandLine& l, const std::string& v) {
         net::Address address;
         if (std::string wrong = net::parse_address(v, false, address); !wrong.empty()) return wrong;
         return l.join_address = v, std::string();
     }},
    {"--watch", V::Required, "HOST[:PORT]", "watch the online match hosted at HOST, a few frames behind (ESC leaves)",
     [](CommandLine& l, const std::string& v) {
         net::Address address;
         if (std::string wrong = net::parse_address(v, false, address); !wrong.empty()) return wrong;
         return l.watch_address = v, std::string();
     }},
    {"--input-delay", V::Required, "N", "hosting: frames each player's input waits before it runs (1 to 8; 2)",
     [](CommandLine& l, const std::string& v) {
         std::uint32_t n = 0;
         if (!whole_number(v, n).empty() || n < 1 || n > 8) return std::string("is not a number of frames from 1 to 8");
         return l.input_delay = static_cast<int>(n), std::string();
     }},
    {"--end-state", V::Required, "FILE", "write the game state as JSON to FILE when the program ends",
     [](CommandLine& l, const std::string& v) { return l.end_state = v, std::string(); }},
    {"--sync-test", V::Required, "N", "headless: every frame, restore N frames back and check they run the same",
     [](CommandLine& l, const std::string& v) {
         std::uint32_t n = 0;
         if (!whole_number(v, n).empty() || n < 1 || n > 60) return std::string("is not a number of frames from 1 to 60");
         return l.sync_test = static_cast<int>(n), std::string();
     }},
};

}  // namespace

std::span<const OptionRow> option_rows() { return kRows; }

std::string check_combination(const CommandLine& l) {
    if (l.headless && l.script.empty()) return "--headless needs --script FILE";
    if (!l.headless && !l.script.empty()) return "--script runs only with --headless (--replay plays a script in the window)";
    if (l.headless && !l.replay.empty()) return "--replay plays in the window; headless, give the recording to --script";
    if (l.sync_test && !l.headless) return "--sync-test runs only with --headless --script FILE";
    const bool online = l.hosting || !l.join_address.empty();
    if (l.hosting && !l.join_address.empty()) return "--host and --join exclude each other";
    if (!l.watch_address.empty()) {
        // A watcher only follows the host's match: it plays nothing and
        // records nothing (either player's --record writes the match).
        if (online) return "--watch only watches: it goes with neither --host nor --join";
        if (l.cpu) return "--cpu plays here; --watch only watches";
        if (!l.record.empty()) return "--record is the players' (either one's writes the match); --watch only watches";
        if (!l.replay.empty()) return "--replay plays alone, not while watching";
        if (l.sync_test) return "--sync-test runs alone, not while watching";
        if (l.input_delay) return "--input-delay is for the host, which chooses it for both machines";
        if (l.start.seed) return "--seed is the host's to choose; --watch takes the host's";
    }
    if (online && l.sync_test) return "--sync-test runs alone, not online";
    if (online && !l.replay.empty()) return "--replay plays alone, not online";
    if (l.input_delay && !l.hosting) return "--input-delay is for the host, which chooses it for both machines";
    if (online && l.cpu) return "--cpu plays here, not online";
    return "";
}

}  // namespace vm
