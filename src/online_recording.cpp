/*
 * Keeps a recording file in step with a growing string by writing only the bytes past written_. An
 * exit hook is registered once, so the most recently constructed recording is still flushed and
 * closed when the program ends through exit().
 */
#include "online_recording.h"

#include <cstdlib>

namespace vm {

namespace {

OnlineRecording* open_recording = nullptr;

}  // namespace

OnlineRecording::OnlineRecording() {
    // Xlib ends the program with exit() when the display goes away.
    static const bool registered = std::atexit(finish_at_exit) == 0;
    (void)registered;
    open_recording = this;
}

OnlineRecording::~OnlineRecording() {
    // Only the current recording clears the hook's target, so destroying an older one leaves the
    // newer one to be finished at exit.
    if (open_recording == this) open_recording = nullptr;
}

void OnlineRecording::finish_at_exit() {
    if (open_recording) open_recording->finish();
}

std::string OnlineRecording::open(const std::string& path) {
    return file_.open(path);
}

void OnlineRecording::catch_up() {
    // Nothing is written when no file is open, nothing is followed, or no bytes have come since
    // the last write.
    if (!file_.is_open() || !recording_ || recording_->size() <= written_) return;
    file_.write(std::string_view(*recording_).substr(written_));
    written_ = recording_->size();
}

std::string OnlineRecording::finish() {
    if (!file_.is_open()) return file_.error();
    catch_up();
    return file_.close();
}

}  // namespace vm
