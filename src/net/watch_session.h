#pragma once
// Watching a match from another machine (--watch): the input source of a
// game that plays the host's log (net/watch_log.h) as it arrives: each
// frame of play from the log's next frame, both ships' input as the host
// confirmed it; each wait for input outside play from its next batch of
// the host's keystrokes and lines, as the joiner's game takes them. The
// watcher's own keys and lines do nothing, but ESC (or a closed window)
// leaves. Nothing it sends reaches play: it acknowledges what it has, and
// says goodbye.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "net/packet.h"
#include "net/transport.h"
#include "net/watch_log.h"
#include "platform/input_source.h"
#include "platform/keyboard.h"

namespace vm::net {

// A watcher more than this many frames behind the log hurries
// (Backend::hurry: its window shows few frames and waits for none) until
// it is this close again.
inline constexpr int kWatchCatchUp = 6;
// The log kept, at most (about a week of play).
inline constexpr std::size_t kMaxWatchLog = 64u << 20;

struct WatchStats {
    long long frames = 0;         // frames of play shown
    long long most_behind = 0;    // frames behind the host at most, once caught up
};

class WatchSession : public InputSource, public InputObserver {
public:
    // `window`: keep the window answering while the log is awaited, and run
    // fast while far behind.
    WatchSession(Transport& link, InputSource& own, bool window);
    ~WatchSession() override;
    WatchSession(const WatchSession&) = delete;
    WatchSession& operator=(const WatchSession&) = delete;

    // InputSource
    void frame_done() override;
    FrameInput next_frame() override;
    bool supply_input() override;
    bool uses(const InputSource& source) const override { return &source == this || own_.uses(source); }

    // InputObserver: this machine's own typing, which does nothing.
    void key_entered(std::uint16_t code) override;
    void line_entered(const std::string& text) override;
    void shift_changed(unsigned) override {}

    // Leaving (ESC, a closed window): a goodbye to the host, bounded.
    void leave();

    const WatchStats& stats() const { return stats_; }
    // Frames the host has run that this machine has not shown yet.
    long long behind() const { return host_frame_ > stats_.frames ? host_frame_ - stats_.frames : 0; }

private:
    using Clock = std::chrono::steady_clock;

    void service(int wait_ms);
    void handle(const Message& m);
    void acknowledge(bool force);
    // Waits a moment for more of the log; ends the game when none can come.
    void await_more(const char* status);
    [[noreturn]] void end(int status, const std::string& message);
    [[noreturn]] void end_as_the_host_said();
    void leave_if_asked();
    // The next event of a kind from `cursor` on, others skipped; false when
    // the log does not hold one yet.
    bool next_frame_event(std::size_t& cursor, LogEvent& event);
    bool next_batch(std::size_t& cursor);
    void show_status();

    Transport& link_;
    InputSource& own_;
    bool window_;

    std::vector<std::uint8_t> log_;
    std::size_t frame_at_ = 0, batch_at_ = 0;  // where the next frame, batch is looked for
    std::vector<MenuItem> batch_;
    long long host_frame_ = 0;
    bool host_left_ = false;
    std::uint8_t host_bye_ = 0;
    std::string refused_;

    bool esc_ = false;
    bool applying_ = false;
    bool caught_up_ = false;
    bool hurrying_ = false;
    bool titled_ = false;
    bool waiting_shown_ = false;
    Clock::time_point last_heard_, last_ack_, status_shown_;
    std::uint32_t acked_ = 0;
    WatchStats stats_;
    Message in_, out_;  // kept, not made per frame
};

}  // namespace vm::net
