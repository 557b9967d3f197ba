/*
 * Parses the settings file line by line into a SettingsFile and stops at the first error, with a
 * message that begins with that line's number. Key bindings keep the number of their line, so
 * apply_bindings, which lays them over a built-in layout afterwards, can blame a later problem on
 * that line. default_settings_text builds the commented file for a layout, and
 * default_settings_path finds where it belongs.
 */
#include "platform/settings.h"

#include <cstdlib>

#include "platform/quoted_text.h"

namespace vm {

namespace {

// Strips spaces, tabs and carriage returns from both ends, so CRLF line ends read as LF ones; an
// all-blank line gives an empty view.
std::string_view trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// Splits on runs of spaces and tabs; leading, trailing or repeated separators give no empty words,
// so "  d  f " yields d and f.
std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
        if (i > start) out.push_back(s.substr(start, i - start));
    }
    return out;
}

// Compares case-insensitively for ASCII letters only: "Yes" and "ON" count, while "y" or an empty
// value gives nullopt.
std::optional<bool> yes_no(std::string_view value) {
    std::string v(value);
    for (char& c : v) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (v == "yes" || v == "on" || v == "true" || v == "1") return true;
    if (v == "no" || v == "off" || v == "false" || v == "0") return false;
    return std::nullopt;
}

std::string at(int line, const std::string& what) { return std::to_string(line) + ": " + what; }

}  // namespace

std::string read_settings(std::string_view text, SettingsFile& out) {
    // number is the 1-based line being read; each *_line below is the line where that setting was
    // first seen, 0 while unseen, for the duplicate messages.
    int number = 0;
    // switches, switch_names and switch_lines share one index, so their orders must match.
    std::optional<bool>* switches[] = {&out.smooth, &out.fullscreen, &out.mute};
    const char* switch_names[] = {"smooth", "fullscreen", "mute"};
    int switch_lines[std::size(switches)] = {};
    int keys_line = 0, cpu_line = 0, cpu_level_line = 0;
    // Editors on some systems begin a UTF-8 file with a byte-order mark.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    while (!text.empty()) {
        ++number;
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a newline is still read; a trailing newline leaves the text empty,
        // so no extra line is counted.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // A '#' anywhere starts a comment, so no value can contain one.
        if (const auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        line = trim(line);
        if (line.empty()) continue;

        const auto eq = line.find('=');
        if (eq == std::string_view::npos) return at(number, "expected 'name = value', found " + quoted(line));
        const std::string name(trim(line.substr(0, eq)));
        const std::string_view value = trim(line.substr(eq + 1));

        if (name == "keys") {
            if (keys_line) return at(number, "keys is already set on line " + std::to_string(keys_line));
            keys_line = number;
            if (!built_in_layout(value))
                return at(number, "unknown key layout " + quoted(value) + " (standard or arrows)");
            // Checked after the duplicate and layout-name checks: once any key line has been read,
            // even a valid layout name here is an error.
            if (!out.bindings.empty()) return at(number, "keys must come before the key lines");
            out.keys = std::string(value);
            continue;
        }
        if (name == "cpu") {
            if (cpu_line) return at(number, "cpu is already set on line " + std::to_string(cpu_line));
            cpu_line = number;
            out.cpu = computer_ships_from_name(value);
            // The optional is tested for presence, not value: "none" gives 0, which is accepted.
            if (!out.cpu) return at(number, "cpu takes 1, 2, both or none, not " + quoted(value));
            continue;
        }
        if (name == "cpu_level") {
            if (cpu_level_line) return at(number, "cpu_level is already set on line " + std::to_string(cpu_level_line));
            cpu_level_line = number;
            if (!is_cpu_level_name(value))
                return at(number, "cpu_level takes easy, normal or hard, not " + quoted(value));
            out.cpu_level = std::string(value);
            continue;
        }
        bool was_switch = false;
        // At most one name matches; was_switch tells the action lookup below to skip this line.
        for (std::size_t i = 0; i < std::size(switches); ++i) {
            if (name != switch_names[i]) continue;
            if (switch_lines[i]) return at(number, name + " is already set on line " + std::to_string(switch_lines[i]));
            switch_lines[i] = number;
            const auto v = yes_no(value);
            if (!v) return at(number, name + " takes yes or no, not " + quoted(value));
            *switches[i] = *v;
            was_switch = true;
        }
        if (was_switch) continue;

        const PlayAction action = action_from_name(name);
        if (action == PlayAction::None) return at(number, "unknown setting " + quoted(name));
        for (const auto& b : out.bindings)
            if (b.action == action) return at(number, name + " is already set on line " + std::to_string(b.line));
        SettingsFile::Binding binding{action, {}, number};
        // Every word must be a key name, suit the action under binding_problem, and not appear on
        // any earlier key line.
        for (const std::string_view w : words(value)) {
            const PhysicalKey key = key_from_name(w);
            if (key == PhysicalKey::None) return at(number, "unknown key " + quoted(w));
            if (const std::string problem = binding_problem(key, action); !problem.empty())
                return at(number, problem);
            for (const auto& b : out.bindings)
                for (const PhysicalKey k : b.keys)
                    if (k == key)
                        return at(number, escaped(w) + " is already " + action_name(b.action) + " on line " +
                                              std::to_string(b.line));
            binding.keys.push_back(key);
        }
        // A line such as "p1_thrust =" with no keys is rejected here.
        if (binding.keys.empty()) return at(number, name + " needs at least one key");
        out.bindings.push_back(std::move(binding));
    }
    return "";
}

std::optional<unsigned> computer_ships_from_name(std::string_view name) {
    if (name == "1") return 1u;
    if (name == "2") return 2u;
    if (name == "both") return 3u;
    if (name == "none") return 0u;
    return std::nullopt;
}

bool is_cpu_level_name(std::string_view name) { return name == "easy" || name == "normal" || name == "hard"; }

// Starts from base, then takes the bindings in file order. Each binding first strips its action
// from every key, then gives its listed keys to that action, taking them from whatever action held
// them.
std::string apply_bindings(const KeyLayout& base, const std::vector<SettingsFile::Binding>& bindings,
                           KeyLayout& out) {
    out = base;
    // The line after which each action has had no key (0: it has one).
    std::vector<int> emptied(std::size(kPlayActions), 0);
    for (const auto& b : bindings) {
        for (auto& a : out.action)
            if (a == b.action) a = PlayAction::None;
        for (const PhysicalKey k : b.keys) {
            // The same check read_settings makes, reported with the binding's own line.
            if (const std::string problem = binding_problem(k, b.action); !problem.empty()) return at(b.line, problem);
            out.action[static_cast<std::size_t>(k)] = b.action;
        }
        for (std::size_t i = 0; i < std::size(kPlayActions); ++i) {
            const bool none = out.keys_for(kPlayActions[i]).empty();
            if (!none) emptied[i] = 0;
            else if (!emptied[i]) emptied[i] = b.line;
        }
    }
    // Only actions still keyless after every line fail, and the first of them in kPlayActions
    // order is reported.
    for (std::size_t i = 0; i < std::size(kPlayActions); ++i)
        if (out.keys_for(kPlayActions[i]).empty())
            return at(emptied[i], std::string(action_name(kPlayActions[i])) +
                                      " has no key left (this line took the last one)");
    return "";
}

std::string default_settings_text(std::string_view layout_name) {
    // An unknown layout name falls back to the default layout.
    const KeyLayout* layout = built_in_layout(layout_name);
    if (!layout) layout = built_in_layout(kDefaultLayoutName);
    // The keys line names arrows only for the layout that is arrows_layout(); any other layout is
    // written as standard.
    std::string text =
        "# velmoran settings, read at start-up in the window (velmoran --config FILE\n"
        "# reads another file). One setting a line, name = value; '#' starts a comment.\n"
        "\n"
        "# The built-in key layout the key lines below change: arrows (z, x, d, f\n"
        "# for the left player; the Left, Right, Down and Up arrows for the right\n"
        "# one), the default, which needs no Ctrl or Alt, so no desktop shortcut\n"
        "# takes its keys; or standard (left Ctrl, left Alt, d, f; right Alt, right\n"
        "# Ctrl, F11, F12), where a desktop may take F11 or F12 while a Ctrl and an\n"
        "# Alt are held. --keys on the command line takes its layout as it is,\n"
        "# without the key lines.\n"
        "keys = " + std::string(layout == &arrows_layout() ? "arrows" : "standard") + "\n"
        "\n"
        "# The play keys: one or more key names each, by their place on a US\n"
        "# keyboard: a-z, 0-9, f1-f12, lctrl rctrl lalt ralt lshift rshift, up down\n"
        "# left right, space tab ins del home end pgup pgdn, kp_0-kp_9 kp_period\n"
        "# kp_plus kp_minus kp_star kp_slash kp_enter, backquote minus equal\n"
        "# lbracket rbracket backslash semicolon quote comma period slash.\n"
        "# Keys the menus need (ESC, Enter, Backspace, digits, '.', '-', the letters\n"
        "# a-j, p and s) cannot be bound, except d to p1_fire and f to p1_thrust;\n"
        "# nor can f9 (screenshot), f10 (fullscreen) or the lock keys.\n"
        "# A rotation key turns while held; fire and thrust act once per tap and\n"
        "# repeat while held.\n";
    // One line per action, in kPlayActions order: the action's name, " =", then each of the
    // layout's keys for it by key_name after a space.
    for (const PlayAction a : kPlayActions) {
        text += action_name(a);
        text += " =";
        for (const PhysicalKey k : layout->keys_for(a)) text += std::string(" ") + key_name(k);
        text += "\n";
    }
    text +=
        "\n"
        "# The window: smooth = yes fills it as far as the screen's shape allows,\n"
        "# smoothly scaled, instead of by whole multiples; fullscreen = yes starts\n"
        "# in fullscreen (F10 switches); mute = yes leaves the beep out (the bell\n"
        "# still goes to standard output).\n"
        "smooth = no\n"
        "fullscreen = no\n"
        "mute = no\n"
        "\n"
        "# The computer pilot: cpu = 1, 2 or both puts it on that ship (both: the\n"
        "# machine plays itself), none leaves both ships to people; cpu_level is\n"
        "# easy, normal or hard. --cpu and --cpu-level win over these.\n"
        "cpu = none\n"
        "cpu_level = normal\n";
    return text;
}

// XDG_CONFIG_HOME wins over HOME; a variable that is set but empty counts as unset.
std::string default_settings_path() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) return std::string(xdg) + "/velmoran/settings.cfg";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.config/velmoran/settings.cfg";
    return "";
}

}  // namespace vm
