// velmoran in a browser page: the page passes the options of its address
// as a command line (--seed N, --script FILE, --keys LAYOUT) and shows the
// farewell, or what went wrong, when the game ends.
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "arena/state_json.h"
#include "platform/backend.h"
#include "platform/backends/headless_script.h"
#include "platform/backends/script_player.h"
#include "platform/backends/web_backend.h"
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

struct Options {
    vm::StartOptions start;
    std::string script;
    std::string keys;
};

// The page builds the command line itself, so a bad one is the page's
// fault; it is still reported, never guessed at.
bool parse_options(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) return false;
        const char* value = argv[++i];
        if (a == "--script") {
            options.script = value;
        } else if (a == "--keys" && vm::built_in_layout(value)) {
            options.keys = value;
        } else if (a == "--seed") {
            char* end = nullptr;
            const unsigned long long v = std::strtoull(value, &end, 10);
            if (!*value || *end || value[0] == '-' || v > 0xFFFFFFFFull) return false;
            options.start.seed = static_cast<std::uint32_t>(v);
        } else {
            return false;
        }
    }
    return true;
}

int run(int argc, char** argv) {
    Options options;
    if (!parse_options(argc, argv, options)) {
        std::fprintf(stderr, "velmoran: the page's address has a bad seed or option\n");
        return 2;
    }

    // As in the window: the keys no browser or desktop chord can take,
    // unless the address asks for others; a script, like the headless
    // runner, keeps the standard keys' screens.
    const char* fallback = options.script.empty() ? vm::kDefaultLayoutName : "standard";
    vm::set_key_layout(*vm::built_in_layout(options.keys.empty() ? fallback : options.keys));

    std::unique_ptr<vm::ScriptPlayer> script;
    if (!options.script.empty()) {
        std::ifstream in(options.script);
        std::stringstream source;
        source << in.rdbuf();
        vm::ParsedScript parsed = vm::parse_script(source.str());
        if (!parsed.error.empty()) {
            std::fprintf(stderr, "velmoran: script:%s\n", parsed.error.c_str());
            return 2;
        }
        if (!options.start.seed) options.start.seed = vm::script_seed(parsed.commands);
        script = std::make_unique<vm::ScriptPlayer>(std::move(parsed.commands), vm::match_state_json);
    }

    auto page = vm::make_web_backend(script.get());
    vm::set_backend(page.get());
    if (script) script->start();
    const int status = vm::play_until_the_end(options.start);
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
