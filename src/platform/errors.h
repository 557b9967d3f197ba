#pragma once
// How the program leaves from deep inside a wait or a load.
#include <stdexcept>
#include <string>

namespace vm {

// The players closed the window (or a script ran out while the game
// waited for input): the program ends through the farewell, status 0.
struct QuitRequested {};

// A data file is missing or short: the message goes to standard error
// after graphics mode is left, and the program ends with status 1.
struct FatalError : std::runtime_error {
    explicit FatalError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace vm
