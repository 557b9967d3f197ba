#include "platform/backend.h"

#include "platform/errors.h"
#include "platform/stop_signals.h"

namespace vm {

namespace {

// Until a real backend is set (unit tests), nothing is shown or waited for.
class NullBackend : public Backend {
public:
    void open_display() override {}
    void close_display() override {}
    void frame_done() override {}
    // Nothing can ever arrive, so a wait ends the program rather than hang.
    void wait_for_input() override { throw QuitRequested{}; }
    void exhaust_wait(int) override {}
    void beep() override {}
};

NullBackend null_backend;
Backend* current = &null_backend;

}  // namespace

void set_backend(Backend* backend) { current = backend ? backend : &null_backend; }
Backend& backend() { return *current; }

void end_if_stopped() {
    if (stop_requested()) throw QuitRequested{};
}

}  // namespace vm
