// velmoran: two ships, one star, one keyboard.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "arena/state_json.h"
#include "cli/command_line.h"
#include "cli/script_file.h"
#include "net/sync_test.h"
#include "online_play.h"
#include "watch_play.h"
#include "pilot/pilot_input.h"
#include "platform/backend.h"
#include "platform/input_file.h"
#include "platform/input_source.h"
#include "platform/quoted_text.h"
#include "platform/safe_file.h"
#include "platform/stop_signals.h"
#include "platform/backends/headless_backend.h"
#include "platform/backends/script_player.h"
#include "platform/backends/script_recorder.h"
#include "platform/backends/sdl_backend.h"
#include "platform/data_files.h"
#include "platform/key_layout.h"
#include "platform/settings.h"
#include "screens/startup.h"
#include "window_module.h"

namespace {

// --write-config: the commented default settings, never over a file and
// never through a symbolic link.
int write_config(const vm::CommandLine& args) {
    const std::string path = args.write_config_path.empty() ? vm::default_settings_path() : args.write_config_path;
    if (path.empty()) {
        std::fputs("velmoran: neither XDG_CONFIG_HOME nor HOME is set; give --write-config a FILE\n", stderr);
        return 2;
    }
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    std::error_code error;
    if (!parent.empty()) std::filesystem::create_directories(parent, error);
    const std::string text = vm::default_settings_text(args.keys.empty() ? vm::kDefaultLayoutName : args.keys);
    if (const std::string problem = vm::create_file(path, text); !problem.empty()) {
        std::fprintf(stderr, "velmoran: %s\n", problem.c_str());
        return 1;
    }
    std::printf("velmoran: settings written to %s\n", vm::shown_path(path).c_str());
    return 0;
}

// The settings file (--config, or in the window the default one if it
// exists) and --keys: the key layout and the window's switches. Exits
// with status 2 when the file is bad.
void apply_settings(vm::CommandLine& args) {
    std::string path = args.config;
    if (path.empty() && !args.headless) {
        std::error_code error;
        const std::string fallback = vm::default_settings_path();
        if (!fallback.empty() && std::filesystem::exists(fallback, error)) path = fallback;
    }
    vm::SettingsFile file;
    if (!path.empty()) {
        std::string text;
        if (const std::string problem = vm::read_small_file(path, vm::kLargestSettingsFile, text); !problem.empty()) {
            std::fprintf(stderr, "velmoran: cannot read settings %s: %s\n", vm::shown_path(path).c_str(),
                         problem.c_str());
            std::exit(2);
        }
        if (const std::string error = vm::read_settings(text, file); !error.empty()) {
            std::fprintf(stderr, "velmoran: %s:%s\n", vm::shown_path(path).c_str(), error.c_str());
            std::exit(2);
        }
    }
    // --keys takes its built-in layout as it is; otherwise the file's
    // layout with its key lines applied. The window starts from the layout
    // no desktop chord can eat; the runner, which takes codes, from the
    // standard one, so its screens stay as they are.
    const char* fallback = args.headless ? "standard" : vm::kDefaultLayoutName;
    vm::KeyLayout layout;
    if (!args.keys.empty()) {
        layout = *vm::built_in_layout(args.keys);
    } else {
        const vm::KeyLayout& base = *vm::built_in_layout(file.keys.value_or(fallback));
        if (const std::string error = vm::apply_bindings(base, file.bindings, layout); !error.empty()) {
            std::fprintf(stderr, "velmoran: %s:%s\n", vm::shown_path(path).c_str(), error.c_str());
            std::exit(2);
        }
    }
    vm::set_key_layout(layout);
    args.window.smooth = args.window.smooth || file.smooth.value_or(false);
    args.window.fullscreen = args.window.fullscreen || file.fullscreen.value_or(false);
    args.window.mute = args.window.mute || file.mute.value_or(false);
    // A recording already holds the computer's keys: replayed, it needs no
    // pilot unless --cpu asks for one.
    if (!args.cpu && args.replay.empty()) args.cpu = file.cpu;
    if (!args.cpu_level && file.cpu_level) args.cpu_level = vm::pilot_level_from_name(*file.cpu_level);
}

// The folder the pictures and fonts are read from: --data, or the first
// that holds them of the program's folder, the installed data folder and
// the current folder. Exits with status 1 naming where it looked when
// none does, before any window opens.
void find_data(const vm::CommandLine& args) {
    if (!args.data.empty()) {
        vm::set_data_folder(args.data);
        return;
    }
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::vector<std::string> candidates = vm::data_folder_candidates(error ? "" : program.string());
    const std::string found = vm::first_data_folder(candidates);
    if (found.empty()) {
        std::string where;
        for (const std::string& c : candidates) where += (where.empty() ? "" : ", ") + c;
        std::fprintf(stderr, "velmoran: the game's data (ships.dat) is in none of %s; give its folder with --data DIR\n",
                     where.c_str());
        std::exit(1);
    }
    vm::set_data_folder(found);
}

// Opens and checks a runner script, which is then read as it plays;
// exits with status 2 when it is bad or not a regular file.
std::unique_ptr<vm::ScriptFile> load_script(const std::string& path) {
    auto script = std::make_unique<vm::ScriptFile>();
    if (const std::string problem = script->check(path); !problem.empty()) {
        std::fprintf(stderr, "velmoran: %s\n", problem.c_str());
        std::exit(2);
    }
    return script;
}

// The window, or exit status 1 with one line when its module cannot be loaded.
std::unique_ptr<vm::Backend> open_window(const vm::WindowOptions& options) {
    std::string error;
    auto window = vm::open_window_module(options, error);
    if (!window) {
        std::fprintf(stderr, "velmoran: %s\n", error.c_str());
        std::exit(1);
    }
    return window;
}

// Runs the game on a backend with its input from `script`, or else from the
// players' devices, and turns its two ways out into exit statuses. The
// script runs its first commands once recording has begun.
int play(vm::Backend& backend, vm::CommandLine& args, vm::ScriptPlayer* script = nullptr) {
    // The recording is opened before anything runs, with the seed it will
    // be played with, and written as the match goes.
    std::unique_ptr<vm::ScriptRecorder> recorder;
    if (!args.record.empty()) {
        recorder = std::make_unique<vm::ScriptRecorder>(backend);
        if (!args.start.seed) args.start.seed = vm::clock_seed();
        if (const std::string error = recorder->open(args.record, *args.start.seed); !error.empty()) {
            std::fprintf(stderr, "velmoran: %s\n", error.c_str());
            return 1;
        }
    }
    vm::catch_stop_signals();
    vm::set_backend(recorder ? static_cast<vm::Backend*>(recorder.get()) : &backend);
    vm::InputSource* people = script ? script : backend.players_input();
    // The computer pilot wraps the people's input for the ships it flies.
    std::unique_ptr<vm::PilotInput> pilot;
    if (people && args.cpu.value_or(0) != 0)
        pilot = std::make_unique<vm::PilotInput>(*people, *args.cpu, args.cpu_level.value_or(vm::PilotLevel::normal),
                                                 [] { return vm::seed_used().value_or(0); });
    vm::set_input_source(pilot ? static_cast<vm::InputSource*>(pilot.get()) : people);
    if (script) script->start();

    int status = vm::play_until_the_end(args.start);
    vm::set_backend(nullptr);
    vm::set_input_source(nullptr);
    pilot.reset();

    if (!args.end_state.empty()) {
        if (const std::string error = vm::write_file(args.end_state, vm::match_state_json() + "\n"); !error.empty()) {
            std::fprintf(stderr, "velmoran: %s\n", error.c_str());
            if (status == 0) status = 1;
        }
    }

    if (recorder) {
        if (const std::string error = recorder->finish(); !error.empty()) {
            std::fprintf(stderr, "velmoran: %s\n", error.c_str());
            if (status == 0) status = 1;
        }
    }
    if (script && script->failed() && status == 0) status = 1;
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    vm::CommandLine args;
    if (const std::string error = vm::parse_command_line({argv + 1, argv + argc}, args); !error.empty()) {
        std::fprintf(stderr, "velmoran: %s\n%s", error.c_str(), vm::kUsageLine);
        return 2;
    }
    if (args.help) {
        std::fputs(vm::help_text().c_str(), stdout);
        return 0;
    }
    if (args.version) {
        std::fputs(vm::version_text().c_str(), stdout);
        return 0;
    }

    if (args.write_config) return write_config(args);
    apply_settings(args);
    find_data(args);

    if (!args.headless && !args.replay.empty()) {
        auto commands = load_script(args.replay);
        if (!args.start.seed) args.start.seed = commands->seed();
        vm::ScriptPlayer script(std::move(commands), vm::match_state_json);
        auto window = open_window(args.window);
        return play(*window, args, &script);
    }
    const bool online = args.hosting || !args.join_address.empty();
    const bool watching = !args.watch_address.empty();
    if (!args.headless) {
        auto window = open_window(args.window);
        if (online) return vm::play_online(*window, args, *window->players_input(), nullptr);
        if (watching) return vm::watch_online(*window, args, *window->players_input(), nullptr);
        return play(*window, args);
    }

    auto commands = load_script(args.script);
    if (!args.start.seed) args.start.seed = commands->seed();
    vm::ScriptPlayer script(std::move(commands), vm::match_state_json);
    vm::HeadlessBackend runner;
    if (online) return vm::play_online(runner, args, script, &script);
    if (watching) return vm::watch_online(runner, args, script, &script);
    if (args.sync_test) {
        vm::SyncTest test(args.sync_test);
        vm::use_sync_test(&test);
        const int status = play(runner, args, &script);
        vm::use_sync_test(nullptr);
        if (status == 0)
            std::fprintf(stderr, "velmoran: sync test passed: %lld frames, %lld run again from %d frames back\n",
                         test.frames_checked(), test.frames_rerun(), args.sync_test);
        return status;
    }
    return play(runner, args, &script);
}
