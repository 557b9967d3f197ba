// velmoran: two ships, one star, one keyboard.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "arena/state_json.h"
#include "platform/backend.h"
#include "platform/backends/headless_backend.h"
#include "platform/backends/script_player.h"
#include "platform/backends/script_recorder.h"
#include "platform/backends/sdl_backend.h"
#include "platform/errors.h"
#include "platform/graphics.h"
#include "screens/startup.h"

namespace {

constexpr const char* kUsage =
    "usage: velmoran [--seed N] [--record FILE]\n"
    "       velmoran --headless --script FILE [--seed N] [--record FILE]\n";

struct Arguments {
    bool headless = false;
    std::string script;
    std::string record;
    vm::StartOptions start;
};

bool parse_number(const char* text, std::uint32_t& value) {
    char* end = nullptr;
    const unsigned long long v = std::strtoull(text, &end, 10);
    if (!*text || *end || v > 0xFFFFFFFFull || text[0] == '-') return false;
    value = static_cast<std::uint32_t>(v);
    return true;
}

bool parse_arguments(int argc, char** argv, Arguments& args) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool has_value = i + 1 < argc;
        if (a == "--headless") {
            args.headless = true;
        } else if (a == "--script" && has_value) {
            args.script = argv[++i];
        } else if (a == "--record" && has_value) {
            args.record = argv[++i];
        } else if (a == "--seed" && has_value) {
            std::uint32_t seed;
            if (!parse_number(argv[++i], seed)) return false;
            args.start.seed = seed;
        } else {
            return false;
        }
    }
    return !args.headless || !args.script.empty();
}

// Reads and checks a runner script; exits with status 2 when it is bad.
std::vector<vm::ScriptCommand> load_script(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "velmoran: cannot read script %s\n", path.c_str());
        std::exit(2);
    }
    std::stringstream source;
    source << in.rdbuf();
    vm::ParsedScript script = vm::parse_script(source.str());
    if (!script.error.empty()) {
        std::fprintf(stderr, "velmoran: %s:%s\n", path.c_str(), script.error.c_str());
        std::exit(2);
    }
    return std::move(script.commands);
}

// Runs the game on a backend and turns its two ways out into exit statuses.
// `script` (if any) runs its first commands once recording has begun.
int play(vm::Backend& backend, const Arguments& args, vm::ScriptPlayer* script = nullptr) {
    std::unique_ptr<vm::ScriptRecorder> recorder;
    if (!args.record.empty()) recorder = std::make_unique<vm::ScriptRecorder>(backend);
    vm::set_backend(recorder ? static_cast<vm::Backend*>(recorder.get()) : &backend);
    if (script) script->start();

    int status = 0;
    try {
        vm::run_game(args.start);
    } catch (const vm::QuitRequested&) {
        vm::say_farewell();
    } catch (const vm::FatalError& error) {
        vm::set_video_mode(-1);
        std::fprintf(stderr, "velmoran: %s\n", error.what());
        status = 1;
    }
    vm::set_backend(nullptr);

    if (recorder) {
        std::ofstream out(args.record);
        out << recorder->script(vm::seed_used());
        if (!out) {
            std::fprintf(stderr, "velmoran: cannot write the recording %s\n", args.record.c_str());
            if (status == 0) status = 1;
        }
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    Arguments args;
    if (!parse_arguments(argc, argv, args)) {
        std::fputs(kUsage, stderr);
        return 2;
    }

    if (!args.headless) {
        auto window = vm::make_sdl_backend();
        return play(*window, args);
    }

    std::vector<vm::ScriptCommand> commands = load_script(args.script);
    if (!args.start.seed) args.start.seed = vm::script_seed(commands);
    vm::ScriptPlayer script(std::move(commands), vm::match_state_json);
    vm::HeadlessBackend runner(script);
    return play(runner, args, &script);
}
