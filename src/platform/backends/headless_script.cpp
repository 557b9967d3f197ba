/*
 * Turns runner script text into commands: parse_script cuts text held in memory at each '\n' and
 * hands every line to parse_script_line, which drops blanks and comments, chooses the command by
 * its first word, checks the argument with the small parsers below and appends the result. The
 * first bad line stops parsing; error then reads "LINE: what is wrong", and the commands before it
 * stay in the list.
 */
#include "platform/backends/headless_script.h"

#include <cctype>

#include "platform/keyboard.h"
#include "platform/keymap.h"
#include "platform/quoted_text.h"

namespace vm {

namespace {

// Blanks, tabs and carriage returns go from both ends; a string of nothing else gives "".
std::string trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

bool parse_key(const std::string& arg, std::uint16_t& code) {
    // A size of 3 to 6 allows one to four hex digits after "0x", so the code always fits 16 bits;
    // "0x" alone falls through to the key names.
    if (arg.size() > 2 && arg[0] == '0' && (arg[1] == 'x' || arg[1] == 'X')) {
        if (arg.size() > 6) return false;
        for (std::size_t i = 2; i < arg.size(); ++i)
            if (!std::isxdigit(static_cast<unsigned char>(arg[i]))) return false;
        code = static_cast<std::uint16_t>(std::stoul(arg.substr(2), nullptr, 16));
        return true;
    }
    return keystroke_code_from_name(arg, code);
}

bool parse_modifier(const std::string& arg, std::uint16_t& bit) {
    if (arg == "lctrl") bit = kLeftCtrl;
    else if (arg == "lalt") bit = kLeftAlt;
    else if (arg == "rctrl") bit = kRightCtrl;
    else if (arg == "ralt") bit = kRightAlt;
    else return false;
    return true;
}

bool parse_count(const std::string& arg, long long& count) {
    // At most 12 digits and no sign, so stoll cannot overflow and a count is never negative.
    if (arg.empty() || arg.size() > 12) return false;
    for (char c : arg)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    count = std::stoll(arg);
    return true;
}

}  // namespace

bool parse_script_line(std::string_view line, int number, ParsedScript& into) {
    const auto fail = [&](const std::string& what) {
        into.error = std::to_string(number) + ": " + what;
        return false;
    };
    if (line.size() > kLongestScriptLine)
        return fail("longer than " + std::to_string(kLongestScriptLine) + " characters");
    const std::string raw(line);
    // `line` keeps its text verbatim (a # there is typed, not a comment).
    std::string stripped = trim(raw);
    const auto space = stripped.find_first_of(" \t");
    const std::string word = stripped.substr(0, space);
    std::string rest = space == std::string::npos ? "" : trim(stripped.substr(space));
    // For every command but "line", text from the first '#' is cut off and the argument found
    // again; a "line" keeps its '#' as typed text.
    if (word != "line") {
        const auto hash = stripped.find('#');
        if (hash != std::string::npos) stripped = trim(stripped.substr(0, hash));
        const auto sp = stripped.find_first_of(" \t");
        rest = sp == std::string::npos ? "" : trim(stripped.substr(sp));
    }
    // Blank and comment-only lines add nothing but still use up a line number.
    if (stripped.empty() || stripped[0] == '#') return true;

    ScriptCommand c{};
    c.line_number = number;
    bool ok = true;
    if (word == "key") {
        c.kind = ScriptCommand::Key;
        ok = parse_key(rest, c.code);
        // 0 is what the keyboard gives when no key waits: as a keystroke
        // it would stand at the front of the buffer for ever.
        if (ok && c.code == 0) return fail("key 0x0000 is no keystroke (0 means no key)");
    } else if (word == "hold" || word == "release") {
        c.kind = word == "hold" ? ScriptCommand::Hold : ScriptCommand::Release;
        ok = parse_modifier(rest, c.code);
    } else if (word == "frames") {
        c.kind = ScriptCommand::Frames;
        ok = parse_count(rest, c.count);
    } else if (word == "seed") {
        c.kind = ScriptCommand::Seed;
        // The seed must fit 32 bits, as script_seed narrows it.
        ok = parse_count(rest, c.count) && c.count <= 0xFFFFFFFFll;
    } else if (word == "wait") {
        c.kind = ScriptCommand::Wait;
        ok = rest.empty();
    } else if (word == "line") {
        c.kind = ScriptCommand::Line;
        // The first "line" in raw is the command word, since only blanks can come before it.
        // Exactly one separator is dropped, so "line  hi" types " hi".
        const std::string after = raw.substr(raw.find("line") + 4);
        c.text = after.empty() ? "" : after.substr(1);  // one separating blank
        while (!c.text.empty() && c.text.back() == '\r') c.text.pop_back();
    } else if (word == "state" || word == "screenshot") {
        c.kind = word == "state" ? ScriptCommand::State : ScriptCommand::Screenshot;
        c.text = rest;
        ok = !rest.empty();
    } else {
        return fail("unknown command " + quoted(word));
    }
    if (!ok) return fail("malformed " + quoted(trim(raw)));
    into.commands.push_back(std::move(c));
    return true;
}

ParsedScript parse_script(std::string_view source) {
    ParsedScript result;
    int number = 0;
    while (!source.empty()) {
        const auto end = source.find('\n');
        const std::string_view line = source.substr(0, end);
        // A last line without '\n' is still read, and a final '\n' adds no empty line.
        source = end == std::string_view::npos ? std::string_view{} : source.substr(end + 1);
        if (!parse_script_line(line, ++number, result)) break;
    }
    return result;
}

}  // namespace vm
