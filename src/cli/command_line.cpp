/*
 * Parses the option words into a CommandLine and builds the help, usage and version text, all from
 * the table that option_rows returns. Each argument is looked up by its name up to any '='. Its
 * value is taken from after the '=' or from the next argument and handed to that row's take. The
 * first problem found becomes the returned message, and an empty return means success.
 */
#include "cli/command_line.h"

#include <algorithm>
#include <cstdio>

#ifndef VELMORAN_VERSION
// Used when the build does not define the version.
#define VELMORAN_VERSION "0"
#endif

namespace vm {

namespace {

const OptionRow* find_row(std::string_view name) {
    for (const OptionRow& row : option_rows())
        if (name == row.name) return &row;
    return nullptr;
}

}  // namespace

std::string parse_command_line(const std::vector<std::string>& args, CommandLine& line) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.rfind("--", 0) != 0 || arg == "--")
            return "unexpected argument " + quoted(arg) + " (options begin with --)";
        const std::size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        const OptionRow* row = find_row(name);
        if (!row) return "unknown option " + escaped(name);

        std::string value;
        bool given = false;
        if (equals != std::string::npos) {
            if (row->value == OptionValue::None) return escaped(name) + " takes no value";
            value = arg.substr(equals + 1);
            given = true;
        } else if (row->value != OptionValue::None) {
            // The next argument is the value unless it is another option.
            const bool next_is_value = i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0;
            // A following word is taken even if it begins with a single dash; for --script a.txt
            // the value is a.txt and i skips past it.
            if (next_is_value)
                value = args[++i];
            else if (row->value == OptionValue::Required)
                return escaped(name) + " needs a value: " + name + " " + row->value_name;
            // given stays false when an optional value is left out, so the row's take receives an
            // empty value.
            given = next_is_value;
        }
        // This also catches --name= and an empty next argument.
        if (row->value == OptionValue::Required && value.empty())
            return escaped(name) + " needs a value: " + name + " " + row->value_name;
        // An optional value given empty is a mistake, not the default.
        if (row->value == OptionValue::Optional && given && value.empty())
            return escaped(name) + ": \"\" is empty; leave " + row->value_name + " out for the default";
        if (const std::string wrong = row->take(line, value); !wrong.empty())
            return escaped(name) + ": " + quoted(value) + " " + wrong;
    }
    // With --help or --version, the combination of the other options is not checked.
    if (line.help || line.version) return "";
    return check_combination(line);
}

// A one-line usage that points to --help.
const char* const kUsageLine = "usage: velmoran [OPTION]... (velmoran --help describes them)\n";

std::string help_text() {
    std::string text =
        // The GNU layout, which help2man turns into the manual's SYNOPSIS.
        "Usage: velmoran [OPTION]...\n"
        "  or:  velmoran --headless --script FILE [OPTION]...\n"
        "Two ships, one star, one keyboard: a space-combat game for two players.\n"
        "\n"
        "Options (a value may also be given as --name=value):\n";
    // Two passes: the first finds the widest left column, the second pads each entry to that width
    // plus two. A 6-character entry beside a widest one of 13 gets 9 spaces.
    std::size_t column = 0;
    for (const OptionRow& row : option_rows()) {
        std::string left = row.name;
        if (row.value == OptionValue::Required) left += std::string(" ") + row.value_name;
        if (row.value == OptionValue::Optional) left += std::string(" [") + row.value_name + "]";
        column = std::max(column, left.size());
    }
    for (const OptionRow& row : option_rows()) {
        std::string left = row.name;
        if (row.value == OptionValue::Required) left += std::string(" ") + row.value_name;
        if (row.value == OptionValue::Optional) left += std::string(" [") + row.value_name + "]";
        text += "  " + left + std::string(column - left.size() + 2, ' ') + row.help + "\n";
    }
    text +=
        "\n"
        "Exit status: 0 after the farewell, 1 when a data file is missing or no display\n"
        "can be opened, 2 for a bad command line, script or settings file; online, 3\n"
        "when no match came about or the other machine is gone, 4 when the two\n"
        "machines' games differ. A watcher ends 0 when the host ends the match, 4\n"
        "when the players' games differ, 3 when refused, the host is gone, or its\n"
        "match ended early.\n";
    return text;
}

// The program name and version on one line.
std::string version_text() { return std::string("velmoran ") + VELMORAN_VERSION + "\n"; }

}  // namespace vm
