#pragma once
// How the program leaves from deep inside a wait or a load.
#include <stdexcept>
#include <string>

namespace vm {

// The players closed the window (or a script ran out while the game
// waited for input): the program ends through the farewell, status 0.
struct QuitRequested {};

// Online play ended the program: the other machine left or fell silent,
// or the two machines' games differ. It ends through the farewell, then
// the message goes to standard error and the program ends with `status`.
inline constexpr int kExitConnection = 3;    // no match, or the other machine gone
inline constexpr int kExitStatesDiffer = 4;  // the two machines' games differ
struct SessionEnded {
    int status;
    std::string message;
};

// A data file is missing or short: the message goes to standard error
// after graphics mode is left, and the program ends with status 1.
struct FatalError : std::runtime_error {
    explicit FatalError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace vm
