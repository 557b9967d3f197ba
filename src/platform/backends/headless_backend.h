#pragma once
// The headless runner: no window and no pacing; the input source (a
// script) supplies the keystrokes and asks for state dumps and screenshots.
#include "platform/backend.h"

namespace vm {

class HeadlessBackend : public Backend {
public:
    void open_display() override {}
    void close_display() override {}
    void frame_done() override;
    void wait_for_input() override;
    void exhaust_wait(int) override {}
    void beep() override {}
};

}  // namespace vm
