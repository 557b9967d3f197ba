#include "platform/backends/headless_backend.h"

#include "platform/errors.h"

namespace vm {

// A script that has run out while the game waits ends the program as a
// closed window would.
void HeadlessBackend::wait_for_input() {
    if (!script_.supply_input()) throw QuitRequested{};
}

}  // namespace vm
