#include "platform/backends/script_recorder.h"

#include <cstdio>
#include <cstdlib>

namespace vm {

namespace {
struct Modifier {
    unsigned bit;
    const char* name;
};
constexpr Modifier kModifiers[] = {
    {kLeftCtrl, "lctrl"}, {kLeftAlt, "lalt"}, {kRightCtrl, "rctrl"}, {kRightAlt, "ralt"}};

// The recording being made, flushed by exit() too: Xlib ends the program
// that way when the display goes.
ScriptRecorder* recording = nullptr;
}  // namespace

ScriptRecorder::ScriptRecorder(Backend& inner) : inner_(inner) {
    set_input_observer(this);
    static const bool registered = std::atexit(flush_at_exit) == 0;
    (void)registered;
    recording = this;
}

ScriptRecorder::~ScriptRecorder() {
    if (recording == this) recording = nullptr;
    set_input_observer(nullptr);
}

void ScriptRecorder::flush_at_exit() {
    if (recording) recording->finish();
}

std::string ScriptRecorder::open(const std::string& path, std::uint32_t seed) {
    if (std::string error = file_.open(path); !error.empty()) return error;
    pending_ = "# velmoran recording: replay with velmoran --headless --script FILE or --replay FILE\n";
    pending_ += "seed " + std::to_string(seed) + "\n";
    flush();
    return file_.error();
}

std::string ScriptRecorder::finish() {
    if (!file_.is_open()) return file_.error();
    // Where the match ended, so that commands added after the recording
    // run where the match stopped: a wait for input, or a play frame.
    if (ended_waiting_) {
        if (!wait_written_) pending_ += "wait\n";
    } else if (frames_since_event_ > 0) {
        pending_ += "frames " + std::to_string(frames_since_event_) + "\n";
    }
    frames_since_event_ = 0;
    ended_waiting_ = false;
    wait_written_ = true;
    flush();
    return file_.close();
}

void ScriptRecorder::flush() {
    frames_since_flush_ = 0;
    if (pending_.empty() || !file_.is_open()) return;
    file_.write(pending_);
    pending_.clear();
}

void ScriptRecorder::frame_done() {
    // The frame is counted before the backend reads the devices, so input
    // that comes now lands after this frame, as a script's would.
    ++frames_since_event_;
    if (++frames_since_flush_ >= kFlushFrames) flush();
    inner_.frame_done();
}

void ScriptRecorder::wait_for_input() {
    flush();
    waiting_ = true;
    wait_written_ = false;
    try {
        inner_.wait_for_input();
    } catch (...) {
        waiting_ = false;
        ended_waiting_ = true;
        throw;
    }
    waiting_ = false;
}

void ScriptRecorder::anchor() {
    if (waiting_) {
        if (!wait_written_) pending_ += "wait\n";
        wait_written_ = true;
    } else if (frames_since_event_ > 0) {
        pending_ += "frames " + std::to_string(frames_since_event_) + "\n";
    }
    frames_since_event_ = 0;
}

void ScriptRecorder::key_entered(std::uint16_t code) {
    anchor();
    char line[32];
    std::snprintf(line, sizeof line, "key 0x%04X\n", code);
    pending_ += line;
}

void ScriptRecorder::shift_changed(unsigned state) {
    const unsigned now = state & (kLeftCtrl | kLeftAlt | kRightCtrl | kRightAlt);
    if (now == held_) return;  // only the rotation keys matter to the game
    anchor();
    for (const auto& m : kModifiers) {
        if ((now & m.bit) && !(held_ & m.bit)) pending_ += std::string("hold ") + m.name + "\n";
        if (!(now & m.bit) && (held_ & m.bit)) pending_ += std::string("release ") + m.name + "\n";
    }
    held_ = now;
}

void ScriptRecorder::line_entered(const std::string& text) {
    anchor();
    pending_ += "line " + text + "\n";
}

}  // namespace vm
