#pragma once
// The command line: what one run is asked to do, read through a table with
// one row per option (option_table.cpp). An option is a field here and a
// row there; --help and the manual page are written from the rows.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pilot/pilot.h"
#include "platform/backends/sdl_backend.h"
#include "platform/quoted_text.h"
#include "screens/startup.h"

namespace vm {

struct CommandLine {
    bool help = false;
    bool version = false;
    bool headless = false;
    std::string script;  // the headless runner's script
    std::string record;
    std::string replay;
    std::string keys;    // a built-in layout, or empty
    std::string config;  // a settings file to read, or empty
    std::string data;    // the folder of the data files, or empty to look for it
    bool write_config = false;
    std::string write_config_path;
    int sync_test = 0;   // frames to roll back every frame, 0: none
    std::string end_state;  // the state JSON written when the program ends
    // Online play: --host [[ADDRESS:]PORT] or --join HOST[:PORT].
    bool hosting = false;
    std::string host_address;
    std::string join_address;
    std::string watch_address;  // --watch HOST[:PORT]
    int input_delay = 0;  // 0: the default
    WindowOptions window;
    StartOptions start;
    // The computer pilot (--cpu, --cpu-level); unset: the settings file's.
    std::optional<unsigned> cpu;  // bit 1: ship 1, bit 2: ship 2
    std::optional<PilotLevel> cpu_level;
};

enum class OptionValue { None, Required, Optional };

struct OptionRow {
    const char* name;        // "--seed"
    OptionValue value;
    const char* value_name;  // "N", "FILE"; "" for none
    const char* help;        // one line of --help
    // Stores the option and its value ("" for none or an optional one left
    // out). Returns what is wrong with the value, said after the option's
    // name ("is not a whole number"), or "" when all is well.
    std::string (*take)(CommandLine& line, const std::string& value);
};

// Every option, in the order --help lists them.
std::span<const OptionRow> option_rows();

// Options that make no sense together: one line saying why, or "".
std::string check_combination(const CommandLine& line);

// Reads the arguments after the program's name into `line`: `--name value`
// and `--name=value` alike. Returns "" or one line naming the option (or
// argument) and what was wrong.
std::string parse_command_line(const std::vector<std::string>& args, CommandLine& line);

// The line that follows a bad command line's message.
extern const char* const kUsageLine;

// Usage, what the game is, and one line per option.
std::string help_text();
// "velmoran VERSION", one line.
std::string version_text();

}  // namespace vm
