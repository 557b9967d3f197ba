#pragma once
// Plays a runner script against the game: keystrokes, held keys and
// console lines enter at the points the script names, and state dumps and
// screenshots are written on the way. It is the headless runner's input
// source, and the window's when it replays a recording.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backends/headless_script.h"
#include "platform/input_source.h"

namespace vm {

class ScriptPlayer : public InputSource {
public:
    ScriptPlayer(std::unique_ptr<ScriptSource> commands, std::function<std::string()> state_json);
    ScriptPlayer(std::vector<ScriptCommand> commands, std::function<std::string()> state_json);

    // The script's first commands, before the game starts.
    void start();
    // The end of a play frame.
    void frame_done() override;
    // The game waits for input that is not there: runs commands until one
    // types something. False when the script ran out without doing so.
    bool supply_input() override;

    bool finished() { return !fetch(); }
    // A state or screenshot could not be written, or the script could not
    // be read to its end (said on standard error).
    bool failed() const { return failed_; }

private:
    enum class Block { None, Frames, Wait };
    bool fetch();  // the next command into ahead_; false at the end
    void run_commands();
    void execute(const ScriptCommand& command);
    void written(const std::string& error);

    std::unique_ptr<ScriptSource> commands_;
    std::optional<ScriptCommand> ahead_;
    bool ended_ = false;
    Block block_ = Block::None;
    long long frames_left_ = 0;
    unsigned held_ = 0;
    bool supplied_ = false;
    bool failed_ = false;
    std::function<std::string()> state_json_;
};

// The seed a script asks for with `seed N`, if any.
std::optional<std::uint32_t> script_seed(const std::vector<ScriptCommand>& commands);

}  // namespace vm
