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
#include "platform/backends/sdl_backend.h"
#include "platform/errors.h"
#include "platform/graphics.h"
#include "screens/startup.h"

namespace {

constexpr const char* kUsage =
    "usage: velmoran [--seed N]\n"
    "       velmoran --headless --script FILE [--seed N]\n";

struct Arguments {
    bool headless = false;
    std::string script;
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
        if (a == "--headless") {
            args.headless = true;
        } else if (a == "--script" && i + 1 < argc) {
            args.script = argv[++i];
        } else if (a == "--seed" && i + 1 < argc) {
            std::uint32_t seed;
            if (!parse_number(argv[++i], seed)) return false;
            args.start.seed = seed;
        } else {
            return false;
        }
    }
    return !args.headless || !args.script.empty();
}

// Runs the game and turns its two ways out into exit statuses.
int play(const vm::StartOptions& options) {
    try {
        vm::run_game(options);
        return 0;
    } catch (const vm::QuitRequested&) {
        vm::say_farewell();
        return 0;
    } catch (const vm::FatalError& error) {
        vm::set_video_mode(-1);
        std::fprintf(stderr, "velmoran: %s\n", error.what());
        return 1;
    }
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
        vm::set_backend(window.get());
        const int status = play(args.start);
        vm::set_backend(nullptr);
        return status;
    }

    std::ifstream in(args.script);
    if (!in) {
        std::fprintf(stderr, "velmoran: cannot read script %s\n", args.script.c_str());
        return 2;
    }
    std::stringstream source;
    source << in.rdbuf();
    vm::ParsedScript script = vm::parse_script(source.str());
    if (!script.error.empty()) {
        std::fprintf(stderr, "velmoran: %s:%s\n", args.script.c_str(), script.error.c_str());
        return 2;
    }
    vm::HeadlessBackend runner(std::move(script.commands), vm::match_state_json);
    vm::set_backend(&runner);
    runner.start();
    const int status = play(args.start);
    vm::set_backend(nullptr);
    return status;
}
