// velmoran in a browser page: the page turns its address into a command
// line (--seed N, --replay FILE for ?script=, --keys LAYOUT, --cpu 1|2|both,
// --cpu-level LEVEL), read by the same table and
// script loader as main.cpp's, and shows the farewell, or what went wrong,
// when the game ends.
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "arena/state_json.h"
#include "cli/command_line.h"
#include "cli/script_file.h"
#include "pilot/pilot_input.h"
#include "platform/backend.h"
#include "platform/backends/script_player.h"
#include "platform/backends/web_backend.h"
#include "platform/input_source.h"
#include "platform/key_layout.h"
#include "screens/startup.h"

EM_JS(void, web_game_over, (int status), { Module.velmoranPage.gameOver(status); });

// For the page's tests: the match state as the runner's `state` writes it.
extern "C" EMSCRIPTEN_KEEPALIVE const char* velmoran_state_json() {
    static std::string json;
    json = vm::match_state_json();
    return json.c_str();
}

namespace {

// The options the page can honour; any other is the page's own mistake,
// reported rather than ignored.
bool page_option(const std::string& arg) {
    const std::string name = arg.substr(0, arg.find('='));
    return name == "--seed" || name == "--replay" || name == "--keys" || name == "--cpu" || name == "--cpu-level";
}

// The page's keyboard: the backend types into the keyboard itself, so
// this source only says, when the game waits, that something may come.
class PageKeys : public vm::InputSource {
public:
    bool supply_input() override { return true; }
};

int run(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    for (const std::string& arg : args) {
        if (arg.rfind("--", 0) == 0 && !page_option(arg)) {
            std::fprintf(stderr, "velmoran: the page does not take %s\n", vm::escaped(arg).c_str());
            return 2;
        }
    }
    vm::CommandLine line;
    if (const std::string error = vm::parse_command_line(args, line); !error.empty()) {
        std::fprintf(stderr, "velmoran: %s\n", error.c_str());
        return 2;
    }

    // As in the window: the keys no browser or desktop chord can take,
    // unless the address asks for others; a script, like the headless
    // runner, keeps the standard keys' screens.
    const char* fallback = line.replay.empty() ? vm::kDefaultLayoutName : "standard";
    vm::set_key_layout(*vm::built_in_layout(line.keys.empty() ? fallback : line.keys));

    std::unique_ptr<vm::ScriptPlayer> script;
    if (!line.replay.empty()) {
        std::vector<vm::ScriptCommand> commands;
        if (const std::string error = vm::load_script_file(line.replay, commands); !error.empty()) {
            std::fprintf(stderr, "velmoran: %s\n", error.c_str());
            return 2;
        }
        if (!line.start.seed) line.start.seed = vm::script_seed(commands);
        script = std::make_unique<vm::ScriptPlayer>(std::move(commands), vm::match_state_json);
    }

    auto page = vm::make_web_backend(script.get());
    vm::set_backend(page.get());
    // The computer pilot, if asked for, around the script or the page's keys.
    PageKeys keys;
    vm::InputSource* people = script ? static_cast<vm::InputSource*>(script.get()) : &keys;
    std::unique_ptr<vm::PilotInput> pilot;
    if (line.cpu.value_or(0) != 0)
        pilot = std::make_unique<vm::PilotInput>(*people, *line.cpu, line.cpu_level.value_or(vm::PilotLevel::normal),
                                                 [] { return vm::seed_used().value_or(0); });
    vm::set_input_source(pilot ? static_cast<vm::InputSource*>(pilot.get()) : people);
    if (script) script->start();
    const int status = vm::play_until_the_end(line.start);
    vm::set_input_source(nullptr);
    vm::set_backend(nullptr);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    const int status = run(argc, argv);
    std::fflush(stdout);
    std::fflush(stderr);
    web_game_over(status);
    return status;
}
