#pragma once
// Records what the players do as a runner script: the keystrokes, held
// rotation keys and typed lines, at the frame or menu wait where they
// came, so that the script replays the match exactly (headless or in the
// window). The file is written as the match goes, flushed at least every
// second of play and at every wait for input, so however the program ends
// it keeps the match up to that point.
#include <cstdint>
#include <string>

#include "platform/backend.h"
#include "platform/keyboard.h"
#include "platform/safe_file.h"

namespace vm {

class ScriptRecorder : public Backend, public InputObserver {
public:
    // Wraps the backend that shows the game; input is observed through the
    // keyboard and console, whichever device or script it came from.
    explicit ScriptRecorder(Backend& inner);
    ~ScriptRecorder() override;

    // Opens the recording and writes its head with the seed the match is
    // played with: "" or "cannot write PATH: REASON".
    std::string open(const std::string& path, std::uint32_t seed);
    // Writes what is left and closes the file: "" or the first failure.
    std::string finish();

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
    void hurry(bool on) override { inner_.hurry(on); }

    void key_entered(std::uint16_t code) override;
    void shift_changed(unsigned state) override;
    void line_entered(const std::string& text) override;

    // Play frames between flushes: a second of play.
    static constexpr long long kFlushFrames = 60;

private:
    void anchor();  // says where the next event happens
    void flush();
    static void flush_at_exit();

    Backend& inner_;
    StreamFile file_;
    std::string pending_;  // written at the next flush
    long long frames_since_event_ = 0;
    long long frames_since_flush_ = 0;
    bool waiting_ = false;
    bool wait_written_ = false;
    bool ended_waiting_ = false;  // the program ended from a wait for input
    unsigned held_ = 0;
};

}  // namespace vm
