#pragma once
// The recording of an online match (--record), written as the match goes:
// the file is opened before connecting, so an unwritable path is known at
// once, then given the confirmed input of both players about every second
// of play and the rest at the end, so that however the program ends (a
// signal, a lost display) it keeps the match up to about then.
#include <string>

#include "platform/safe_file.h"

namespace vm {

class OnlineRecording {
public:
    OnlineRecording();
    ~OnlineRecording();
    OnlineRecording(const OnlineRecording&) = delete;
    OnlineRecording& operator=(const OnlineRecording&) = delete;

    // "" or "cannot write PATH: REASON".
    std::string open(const std::string& path);
    bool is_open() const { return file_.is_open(); }
    // The recording so far (it only grows); read again at exit().
    void follow(const std::string* recording) { recording_ = recording; }
    // Writes what has come since the last call.
    void catch_up();
    // Writes the rest and closes the file: "" or the first failure.
    std::string finish();

    // Play frames between writes: a second of play.
    static constexpr long long kFrames = 60;

private:
    static void finish_at_exit();

    StreamFile file_;
    const std::string* recording_ = nullptr;
    std::size_t written_ = 0;
};

}  // namespace vm
