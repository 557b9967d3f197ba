#include "platform/backends/script_player.h"

#include <cstdio>

#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/png_file.h"
#include "platform/safe_file.h"

namespace vm {

ScriptPlayer::ScriptPlayer(std::unique_ptr<ScriptSource> commands, std::function<std::string()> state_json)
    : commands_(std::move(commands)), state_json_(std::move(state_json)) {}

ScriptPlayer::ScriptPlayer(std::vector<ScriptCommand> commands, std::function<std::string()> state_json)
    : ScriptPlayer(std::make_unique<CommandList>(std::move(commands)), std::move(state_json)) {}

bool ScriptPlayer::fetch() {
    if (ahead_) return true;
    if (ended_) return false;
    ScriptCommand c{};
    if (commands_->next(c)) {
        ahead_ = std::move(c);
        return true;
    }
    ended_ = true;
    if (!commands_->error().empty()) failed_ = true;
    return false;
}

// A file that could not be written is said at once; the run goes on, and
// its exit status says so at the end.
void ScriptPlayer::written(const std::string& error) {
    if (error.empty()) return;
    std::fprintf(stderr, "velmoran: %s\n", error.c_str());
    failed_ = true;
}

void ScriptPlayer::start() { run_commands(); }

void ScriptPlayer::frame_done() {
    if (block_ == Block::Wait) return;
    if (block_ == Block::Frames && --frames_left_ > 0) return;
    block_ = Block::None;
    run_commands();
}

bool ScriptPlayer::supply_input() {
    // Whatever the script was waiting for has come, or can no longer come.
    // Returning needs a keystroke or line typed by this call, so a wait for
    // one kind of input can never spin on the other kind.
    supplied_ = false;
    for (;;) {
        block_ = Block::None;
        run_commands();
        if (supplied_) return true;
        if (finished()) return false;
    }
}

void ScriptPlayer::run_commands() {
    while (block_ == Block::None && fetch()) {
        const ScriptCommand c = std::move(*ahead_);
        ahead_.reset();
        execute(c);
    }
}

void ScriptPlayer::execute(const ScriptCommand& c) {
    switch (c.kind) {
    case ScriptCommand::Key:
        push_key(c.code);
        supplied_ = true;
        break;
    case ScriptCommand::Hold:
    case ScriptCommand::Release: {
        held_ = c.kind == ScriptCommand::Hold ? held_ | c.code : held_ & ~unsigned{c.code};
        unsigned state = held_;
        if (held_ & (kLeftCtrl | kRightCtrl)) state |= kCtrl;
        if (held_ & (kLeftAlt | kRightAlt)) state |= kAlt;
        set_shift_state(state);
        break;
    }
    case ScriptCommand::Frames:
        if (c.count > 0) {
            block_ = Block::Frames;
            frames_left_ = c.count;
        }
        break;
    case ScriptCommand::Wait:
        block_ = Block::Wait;
        break;
    case ScriptCommand::Line:
        push_console_line(c.text);
        supplied_ = true;
        break;
    case ScriptCommand::State:
        written(write_file(c.text, state_json_() + "\n"));
        break;
    case ScriptCommand::Screenshot:
        written(write_screen_png(c.text));
        break;
    case ScriptCommand::Seed:
        break;  // read before start-up (script_seed)
    }
}

std::optional<std::uint32_t> script_seed(const std::vector<ScriptCommand>& commands) {
    for (const auto& c : commands)
        if (c.kind == ScriptCommand::Seed) return static_cast<std::uint32_t>(c.count);
    return std::nullopt;
}

}  // namespace vm
