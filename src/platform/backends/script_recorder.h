#pragma once
// Records what the players do as a runner script: the keystrokes and held
// rotation keys, at the frame or menu wait where they came, so that the
// script replays the match exactly (headless or in the window).
#include <cstdint>
#include <optional>
#include <string>

#include "platform/backend.h"
#include "platform/keyboard.h"

namespace vm {

class ScriptRecorder : public Backend, public InputObserver {
public:
    // Wraps the backend that shows the game; input is observed through the
    // keyboard, whichever device or script it came from.
    explicit ScriptRecorder(Backend& inner);
    ~ScriptRecorder() override;

    void open_display() override { inner_.open_display(); }
    void close_display() override { inner_.close_display(); }
    void frame_done() override;
    void wait_for_input() override;
    void exhaust_wait(int rounds) override { inner_.exhaust_wait(rounds); }
    void beep() override { inner_.beep(); }
    InputSource* players_input() override { return inner_.players_input(); }
    void keep_responsive() override { inner_.keep_responsive(); }
    void hold_pace(int microseconds) override { inner_.hold_pace(microseconds); }
    void show_status(const char* text) override { inner_.show_status(text); }

    void key_entered(std::uint16_t code) override;
    void shift_changed(unsigned state) override;

    // The script so far, starting with the seed the match was played with.
    std::string script(std::optional<std::uint32_t> seed) const;

private:
    void anchor();  // says where the next event happens

    Backend& inner_;
    std::string body_;
    long long frames_since_event_ = 0;
    bool waiting_ = false;
    bool wait_written_ = false;
    unsigned held_ = 0;
};

}  // namespace vm
