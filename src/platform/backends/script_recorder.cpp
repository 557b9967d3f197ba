#include "platform/backends/script_recorder.h"

#include <cstdio>

namespace vm {

namespace {
struct Modifier {
    unsigned bit;
    const char* name;
};
constexpr Modifier kModifiers[] = {
    {kLeftCtrl, "lctrl"}, {kLeftAlt, "lalt"}, {kRightCtrl, "rctrl"}, {kRightAlt, "ralt"}};
}  // namespace

ScriptRecorder::ScriptRecorder(Backend& inner) : inner_(inner) { set_input_observer(this); }

ScriptRecorder::~ScriptRecorder() { set_input_observer(nullptr); }

void ScriptRecorder::frame_done() {
    // The frame is counted before the backend reads the devices, so input
    // that comes now lands after this frame, as a script's would.
    ++frames_since_event_;
    inner_.frame_done();
}

void ScriptRecorder::wait_for_input() {
    waiting_ = true;
    wait_written_ = false;
    try {
        inner_.wait_for_input();
    } catch (...) {
        waiting_ = false;
        throw;
    }
    waiting_ = false;
}

void ScriptRecorder::anchor() {
    if (waiting_) {
        if (!wait_written_) body_ += "wait\n";
        wait_written_ = true;
    } else if (frames_since_event_ > 0) {
        body_ += "frames " + std::to_string(frames_since_event_) + "\n";
    }
    frames_since_event_ = 0;
}

void ScriptRecorder::key_entered(std::uint16_t code) {
    anchor();
    char line[32];
    std::snprintf(line, sizeof line, "key 0x%04X\n", code);
    body_ += line;
}

void ScriptRecorder::shift_changed(unsigned state) {
    const unsigned now = state & (kLeftCtrl | kLeftAlt | kRightCtrl | kRightAlt);
    if (now == held_) return;  // only the rotation keys matter to the game
    anchor();
    for (const auto& m : kModifiers) {
        if ((now & m.bit) && !(held_ & m.bit)) body_ += std::string("hold ") + m.name + "\n";
        if (!(now & m.bit) && (held_ & m.bit)) body_ += std::string("release ") + m.name + "\n";
    }
    held_ = now;
}

std::string ScriptRecorder::script(std::optional<std::uint32_t> seed) const {
    std::string head = "# velmoran recording: replay with velmoran --headless --script FILE or --replay FILE\n";
    if (seed) head += "seed " + std::to_string(*seed) + "\n";
    return head + body_;
}

}  // namespace vm
