#include "platform/backends/headless_backend.h"

#include "platform/errors.h"
#include "platform/input_source.h"

namespace vm {

void HeadlessBackend::frame_done() { input_source().frame_done(); }

// A script that has run out while the game waits ends the program as a
// closed window would.
void HeadlessBackend::wait_for_input() {
    if (!input_source().supply_input()) throw QuitRequested{};
}

}  // namespace vm
