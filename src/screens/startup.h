#pragma once
// The program's course: start-up, the match loop and the farewell.
#include <cstdint>
#include <optional>

namespace vm {

struct StartOptions {
    // Seeds the generator in place of the clock, so a script replays exactly.
    std::optional<std::uint32_t> seed;
};

// Runs start-up and the matches; returns after the farewell. Throws
// QuitRequested or FatalError (platform/errors.h) from anywhere inside.
void run_game(const StartOptions& options);

// run_game with its two ways out turned into exit statuses: 0 after the
// farewell (also when the players closed the window), 1 after a fatal
// error, whose one-line message goes to standard error once graphics mode
// is left.
int play_until_the_end(const StartOptions& options);

// The seed start-up takes from the clock when none is given.
std::uint32_t clock_seed();

// The seed start-up gave the generator, once it has.
std::optional<std::uint32_t> seed_used();

// The farewell path, also taken when the window closes: text mode, then
// the coloured goodbye.
void say_farewell();

}  // namespace vm
