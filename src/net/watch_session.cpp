/*
 * The watcher's input source: messages from the host are drained off the link into log_, and the
 * game's calls for input read that log through two cursors, frame_at_ for frames of play and
 * batch_at_ for the batches taken at waits. Each call services the link first, so acknowledgements
 * and silence checks go on while the game waits. When the log lacks what is wanted, await_more
 * polls again or ends the game by throwing SessionEnded. As the registered input observer it
 * swallows this machine's own typing, noting only ESC, which leaves through QuitRequested at the
 * next call.
 */
#include "net/watch_session.h"

#include <algorithm>
#include <cstdio>

#include "net/session.h"
#include "platform/backend.h"
#include "platform/console.h"
#include "platform/errors.h"
#include "platform/keymap.h"

namespace vm::net {

namespace {

// What has come is acknowledged this often while it comes (the host sends
// a window of kWatchWindow bytes per acknowledgement), and this often
// anyway, so the host knows the watcher is there.
constexpr auto kAckPeriod = std::chrono::milliseconds(50);
// With new bytes an acknowledgement goes out at most every 50 ms; with nothing new, one every 250
// ms still tells the host the watcher is there.
constexpr auto kAckKeepAlive = std::chrono::milliseconds(250);

// Takes typed keys up to kMaxKeys at a time and throws them away until none are left, so nothing
// this machine typed reaches the game.
void drop_typed_keys() {
    std::uint16_t codes[FrameInput::kMaxKeys];
    while (take_typed_keys(codes, FrameInput::kMaxKeys) > 0) {
    }
}

}  // namespace

// The timestamps start now, so the silence limit and the first acknowledgement count from
// construction; registering as observer here and unregistering in the destructor ties the hook to
// this object's lifetime.
WatchSession::WatchSession(Transport& link, InputSource& own, bool window)
    : link_(link), own_(own), window_(window) {
    log_.reserve(1 << 20);
    batch_.reserve(64);
    last_heard_ = last_ack_ = status_shown_ = Clock::now();
    set_input_observer(this);
}

WatchSession::~WatchSession() { set_input_observer(nullptr); }

// ---- the link ----

void WatchSession::service(int wait_ms) {
    int wait = wait_ms;
    // Only the first receive waits up to wait_ms; once something has come, the rest already queued
    // are drained without waiting, and acknowledge then decides by its own timing whether to send.
    while (link_.receive(in_, wait)) {
        wait = 0;
        last_heard_ = Clock::now();
        handle(in_);
    }
    acknowledge(false);
}

void WatchSession::handle(const Message& m) {
    switch (m.type) {
    case MessageType::Log:
        // Kept as a maximum, so a count arriving late from an older message cannot make behind()
        // shrink.
        host_frame_ = std::max<long long>(host_frame_, m.frame);
        // A zero-length piece is the host's keep-alive, sent unreliably; it is not held to the
        // offset check, which only the reliable pieces of the log must pass.
        if (m.log_length == 0) break;
        // One reliable, ordered stream: each piece begins where the last ended.
        if (m.offset != log_.size()) end(kExitConnection, "the host's account of the match came out of order");
        if (log_.size() + m.log_length > kMaxWatchLog) end(kExitConnection, "the match is too long to watch");
        log_.insert(log_.end(), m.log, m.log + m.log_length);
        break;
    case MessageType::Bye:
        host_left_ = true;
        host_bye_ = m.bye;
        break;
    case MessageType::Refuse:
        end(kExitConnection, std::string("the host stopped sending the match: ") + m.reason);
    default:
        break;
    }
}

void WatchSession::acknowledge(bool force) {
    const auto now = Clock::now();
    const bool news = acked_ != log_.size();
    // For example, with new bytes and 30 ms since the last acknowledgement nothing is sent yet; at
    // 50 ms it is; force skips the wait.
    if (!force && now - last_ack_ < (news ? kAckPeriod : kAckKeepAlive)) return;
    out_.type = MessageType::LogAck;
    // The offset is the count of bytes held, so each acknowledgement covers all before it and a
    // lost one is made good by the next, which is why it goes unreliably.
    out_.offset = static_cast<std::uint32_t>(log_.size());
    link_.send(out_, false);
    link_.flush();
    acked_ = out_.offset;
    last_ack_ = now;
}

void WatchSession::end(int status, const std::string& message) {
    // The message is shown before the throw so the window still carries it when the game unwinds.
    backend().show_status(message.c_str());
    throw SessionEnded{status, message};
}

void WatchSession::end_as_the_host_said() {
    if (host_bye_ == Message::kStatesDiffer) end(kExitStatesDiffer, "the players' games differ; the match is over");
    if (host_bye_ == Message::kFromPlay)
        end(kExitConnection, "the match ended early (a player left or fell silent, or nobody joined)");
    end(0, "the host ended the match");
}

void WatchSession::await_more(const char* status) {
    // Checked in this order: a stop signal, then a lost connection, then silence measured from the
    // last message of any kind, keep-alives included.
    end_if_stopped();  // a signal ends a wait for the host too
    if (link_.peer_lost()) end(kExitConnection, "the host is gone; the match is over");
    if (Clock::now() - last_heard_ > std::chrono::milliseconds(kSilenceLimitMs))
        end(kExitConnection,
            "the host has sent nothing for " + std::to_string(kSilenceLimitMs / 1000) + " seconds; the match is over");
    if (window_) {
        backend().keep_responsive();
        if (status && !waiting_shown_) {
            backend().show_status(status);
            // show_status treats this flag as a reason to redraw at once, replacing the waiting
            // text on the next frame.
            waiting_shown_ = true;  // until the next frame shows how far behind it is
        }
    }
    // A window waits a little longer per poll, between which it is kept responsive.
    service(window_ ? 5 : 2);
}

// ---- this machine's own input ----

void WatchSession::key_entered(std::uint16_t code) {
    // While supply_input pushes the host's keys, they pass here untouched.
    if (applying_) return;
    if (code == kEscKey) esc_ = true;
    drop_typed_keys();
}

void WatchSession::line_entered(const std::string&) {
    if (!applying_) discard_newest_console_line();
}

void WatchSession::leave_if_asked() {
    if (esc_) throw QuitRequested{};
}

void WatchSession::frame_done() {
    own_.frame_done();
    leave_if_asked();
}

void WatchSession::leave() {
    // No goodbye once the host has left or there is no peer; otherwise a reliable Bye with the
    // frames shown, and close waits at most 300 ms.
    if (host_left_ || !link_.has_peer()) return;
    out_.type = MessageType::Bye;
    out_.bye = Message::kFromWait;
    out_.frame = static_cast<std::uint32_t>(stats_.frames);
    link_.send(out_, true);
    link_.close(300);
}

// ---- the log ----

bool WatchSession::next_frame_event(std::size_t& cursor, LogEvent& event) {
    // Works on a copy: cursor moves only past events read whole, so an event cut off by the end of
    // the log is read again from its start once more bytes come.
    std::size_t at = cursor;
    for (;;) {
        const LogRead read = read_log_event(log_.data(), log_.size(), at, event);
        if (read == LogRead::Bad) end(kExitConnection, "the host's account of the match cannot be read");
        if (read == LogRead::More) return false;
        cursor = at;  // a batch's events are no frames: never looked at again
        if (event.kind == LogEvent::kFrame) return true;
    }
}

// cursor moves past frames met before the batch starts, but not past the batch's keys and lines
// until its kBatchEnd; e.g. with a frame, a key and a line held, cursor ends on the key and false
// is returned, and the next call clears batch_ and reads the key again.
bool WatchSession::next_batch(std::size_t& cursor) {
    batch_.clear();
    std::size_t at = cursor;
    LogEvent event;
    for (;;) {
        const LogRead read = read_log_event(log_.data(), log_.size(), at, event);
        if (read == LogRead::Bad) end(kExitConnection, "the host's account of the match cannot be read");
        if (read == LogRead::More) return false;
        if (event.kind == LogEvent::kKey || event.kind == LogEvent::kLine) batch_.push_back(event.item);
        if (event.kind == LogEvent::kFrame && batch_.empty()) cursor = at;  // frames before it: passed for good
        if (event.kind == LogEvent::kBatchEnd) {
            cursor = at;
            return true;
        }
    }
}

// Each frame is counted as shown when it is taken; the look-ahead then counts up to kWatchCatchUp
// + 1 further frames already held, so hurrying turns on with 7 or more waiting and off with 6 or
// fewer, and backend().hurry is called only when that changes.
FrameInput WatchSession::next_frame() {
    const auto began = Clock::now();
    for (;;) {
        service(0);
        leave_if_asked();
        LogEvent event;
        if (next_frame_event(frame_at_, event)) {
            ++stats_.frames;
            // Far behind (just come, or held up): the next frames run
            // without waiting for their time.
            std::size_t ahead_at = frame_at_;
            LogEvent ahead;
            int ahead_count = 0;
            while (ahead_count <= kWatchCatchUp && next_frame_event(ahead_at, ahead)) ++ahead_count;
            if ((ahead_count > kWatchCatchUp) != hurrying_) {
                hurrying_ = !hurrying_;
                backend().hurry(hurrying_);
            }
            // most_behind is tracked only once behind() has first come within kWatchCatchUp +
            // kMaxRollback, so the backlog found on arriving mid-match is not counted.
            if (behind() <= kWatchCatchUp + kMaxRollback) caught_up_ = true;
            if (caught_up_) stats_.most_behind = std::max(stats_.most_behind, behind());
            show_status();
            return both_ships(event.left, event.right);
        }
        if (host_left_) end_as_the_host_said();
        // The waiting text appears only after this call has waited 500 ms for a frame.
        const bool long_wait = Clock::now() - began > std::chrono::milliseconds(500);
        await_more(long_wait ? "watching: waiting for the players" : nullptr);
    }
}

bool WatchSession::supply_input() {
    if (!titled_) {
        backend().show_status("watching");
        titled_ = true;
    }
    for (;;) {
        service(0);
        leave_if_asked();
        if (next_batch(batch_at_)) {
            // The watcher's own leftover keys are cleared before the host's are pushed, so the two
            // never mix in one wait.
            drop_typed_keys();
            applying_ = true;
            for (const MenuItem& item : batch_) {
                if (item.kind == MenuItem::Key)
                    push_key(item.code);
                else
                    push_console_line(std::string(item.text, item.length));
            }
            applying_ = false;
            return true;
        }
        if (host_left_) end_as_the_host_said();
        await_more(nullptr);
    }
}

void WatchSession::show_status() {
    const auto now = Clock::now();
    // Redrawn at most once a second, except right after a waiting text, which is replaced at once;
    // e.g. the text reads "watching, 12 frames behind".
    if (now - status_shown_ < std::chrono::seconds(1) && !waiting_shown_) return;
    status_shown_ = now;
    waiting_shown_ = false;
    char text[80];
    std::snprintf(text, sizeof text, "watching, %lld frames behind", behind());
    backend().show_status(text);
}

}  // namespace vm::net
