#pragma once
// The headless runner's script: plain text, one command a line, `#` starts
// a comment. See the README for the commands.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vm {

struct ScriptCommand {
    enum Kind { Key, Hold, Release, Frames, Wait, Line, State, Screenshot, Seed } kind;
    std::uint16_t code = 0;  // Key: the keystroke; Hold/Release: the shift-state bit
    long long count = 0;     // Frames: how many; Seed: the seed
    std::string text;        // Line: the typed text; State/Screenshot: the path
    int line_number = 0;
};

struct ParsedScript {
    std::vector<ScriptCommand> commands;
    std::string error;  // "LINE: what is wrong", empty when the script is good
};

// Scripts are read a line at a time; a longer line is an error, not a buffer.
inline constexpr std::size_t kLongestScriptLine = 4096;

// Adds line `number` (without its '\n') to `into`; false, with
// into.error set, when it is bad.
bool parse_script_line(std::string_view line, int number, ParsedScript& into);
// A whole script held in memory (the page's).
ParsedScript parse_script(std::string_view source);

// Where a script's commands come from, one at a time, in order.
class ScriptSource {
public:
    virtual ~ScriptSource() = default;
    // The next command; false at the end.
    virtual bool next(ScriptCommand& out) = 0;
    // What went wrong while reading, or "" (said on standard error already).
    virtual std::string error() const { return ""; }
};

// Commands held in memory (the page's, and tests').
class CommandList : public ScriptSource {
public:
    explicit CommandList(std::vector<ScriptCommand> commands) : commands_(std::move(commands)) {}
    bool next(ScriptCommand& out) override {
        if (at_ >= commands_.size()) return false;
        out = commands_[at_++];
        return true;
    }

private:
    std::vector<ScriptCommand> commands_;
    std::size_t at_ = 0;
};

}  // namespace vm
