#pragma once
// The headless runner: no window and no pacing; a script supplies the
// keystrokes and asks for state dumps and screenshots.
#include "platform/backend.h"
#include "platform/backends/script_player.h"

namespace vm {

class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(ScriptPlayer& script) : script_(script) {}

    void open_display() override {}
    void close_display() override {}
    void frame_done() override { script_.frame_done(); }
    void wait_for_input() override;
    void exhaust_wait(int) override {}
    void beep() override {}

private:
    ScriptPlayer& script_;
};

}  // namespace vm
