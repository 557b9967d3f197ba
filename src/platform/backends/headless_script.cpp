#include "platform/backends/headless_script.h"

#include <cctype>
#include <sstream>

#include "platform/keyboard.h"
#include "platform/keymap.h"

namespace vm {

namespace {

std::string trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

bool parse_key(const std::string& arg, std::uint16_t& code) {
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
    if (arg.empty() || arg.size() > 12) return false;
    for (char c : arg)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    count = std::stoll(arg);
    return true;
}

}  // namespace

ParsedScript parse_script(const std::string& source) {
    ParsedScript result;
    std::istringstream in(source);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        // `line` keeps its text verbatim (a # there is typed, not a comment).
        std::string stripped = trim(raw);
        const auto space = stripped.find_first_of(" \t");
        const std::string word = stripped.substr(0, space);
        std::string rest = space == std::string::npos ? "" : trim(stripped.substr(space));
        if (word != "line") {
            const auto hash = stripped.find('#');
            if (hash != std::string::npos) stripped = trim(stripped.substr(0, hash));
            const auto sp = stripped.find_first_of(" \t");
            rest = sp == std::string::npos ? "" : trim(stripped.substr(sp));
        }
        if (stripped.empty() || stripped[0] == '#') continue;

        ScriptCommand c{};
        c.line_number = number;
        bool ok = true;
        if (word == "key") {
            c.kind = ScriptCommand::Key;
            ok = parse_key(rest, c.code);
        } else if (word == "hold" || word == "release") {
            c.kind = word == "hold" ? ScriptCommand::Hold : ScriptCommand::Release;
            ok = parse_modifier(rest, c.code);
        } else if (word == "frames") {
            c.kind = ScriptCommand::Frames;
            ok = parse_count(rest, c.count);
        } else if (word == "seed") {
            c.kind = ScriptCommand::Seed;
            ok = parse_count(rest, c.count) && c.count <= 0xFFFFFFFFll;
        } else if (word == "wait") {
            c.kind = ScriptCommand::Wait;
            ok = rest.empty();
        } else if (word == "line") {
            c.kind = ScriptCommand::Line;
            const std::string after = raw.substr(raw.find("line") + 4);
            c.text = after.empty() ? "" : after.substr(1);  // one separating blank
            while (!c.text.empty() && c.text.back() == '\r') c.text.pop_back();
        } else if (word == "state" || word == "screenshot") {
            c.kind = word == "state" ? ScriptCommand::State : ScriptCommand::Screenshot;
            c.text = rest;
            ok = !rest.empty();
        } else {
            result.error = std::to_string(number) + ": unknown command '" + word + "'";
            return result;
        }
        if (!ok) {
            result.error = std::to_string(number) + ": malformed '" + trim(raw) + "'";
            return result;
        }
        result.commands.push_back(c);
    }
    return result;
}

}  // namespace vm
