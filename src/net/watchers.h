#pragma once
// The host's watchers: up to kMaxWatchers machines that follow the match
// without playing. Each says WatchHello, is answered with the match's terms
// (or refused, and told why), and is then sent the match's log
// (net/watch_log.h) from its first byte, a window at a time as it
// acknowledges what it has. The host never waits for a watcher: one that
// stops acknowledging is dropped, and nothing a watcher sends reaches play.
// A second player saying Hello while the match has one is refused here too.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "net/handshake.h"
#include "net/session.h"
#include "net/transport.h"
#include "net/watch_log.h"

namespace vm::net {

inline constexpr int kMaxWatchers = 4;
// Log bytes sent to a watcher and not yet acknowledged, at most: about
// 4,000 frames, so one arriving late catches up within a few round trips,
// and the burst is small beside the host's uplink, which carries the
// players' inputs too.
inline constexpr std::uint32_t kWatchWindow = 8 * 1024;
// A watcher that acknowledges nothing new for this long (while it lacks
// some of the log) or says nothing at all is dropped.
inline constexpr int kWatcherPatienceMs = 5000;

class Watchers : public OtherPeers, public MatchFollowers {
public:
    // `say` is told of each watcher coming, going and refused, in a line.
    Watchers(Transport& link, const MatchTerms& terms, std::function<void(const std::string&)> say);

    // OtherPeers
    void arrived(int id) override;
    void heard(int id, const Message& m) override;
    void left(int id) override;

    // MatchFollowers
    void frame(const ShipInput& left, const ShipInput& right, long long running) override;
    void batch(const std::vector<MenuItem>& items) override;
    void tick() override;

    // The match is over with the host's exit status `status`: each watcher
    // is sent what it lacks of the log and a goodbye saying how the match
    // ended, then let go; at most about a second.
    void farewell(int status);

    int watching() const;
    std::uint64_t log_size() const { return log_.size(); }

private:
    using Clock = std::chrono::steady_clock;
    struct Watcher {
        int id = -1;
        bool watching = false;
        bool leaving = false;
        std::uint32_t sent = 0, acked = 0;
        Clock::time_point heard, progress, last_sent, last_word;
    };
    Watcher* find(int id);
    void refuse(Watcher& w, const std::string& why, const char* who);
    void drop(Watcher& w, const std::string& why);
    // Sends `w` what it lacks of the log within its window (all of it
    // with `everything`), or a keep-alive when it has had nothing lately.
    void send_log(Watcher& w, Clock::time_point now, bool everything);

    Transport& link_;
    MatchTerms terms_;
    std::function<void(const std::string&)> say_;
    std::vector<Watcher> watchers_;
    std::vector<std::uint8_t> log_;
    long long running_ = 0;
    Message out_;  // kept, not made per frame
};

}  // namespace vm::net
