#pragma once
// The headless runner: no window and no pacing; a script supplies the
// keystrokes and asks for state dumps and screenshots.
#include <functional>
#include <string>

#include "platform/backend.h"
#include "platform/backends/headless_script.h"

namespace vm {

class HeadlessBackend : public Backend {
public:
    // `state_json` gives the game state as JSON for the `state` command.
    HeadlessBackend(std::vector<ScriptCommand> commands, std::function<std::string()> state_json);

    // Runs the script's first commands, before the game starts.
    void start();

    void open_display() override {}
    void close_display() override {}
    void frame_done() override;
    void wait_for_input() override;
    void exhaust_wait(int) override {}
    void beep() override {}

private:
    enum class Block { None, Frames, Wait };
    // Runs commands until one that waits, or the end of the script.
    void run_commands();
    void execute(const ScriptCommand& command);

    std::vector<ScriptCommand> commands_;
    std::size_t next_ = 0;
    Block block_ = Block::None;
    long long frames_left_ = 0;
    unsigned held_ = 0;
    bool supplied_ = false;
    std::function<std::string()> state_json_;
};

}  // namespace vm
