/*
 * The host's side of watching: the transport reports other peers through arrived, heard and left,
 * and the match hands over confirmed frames and input batches through frame and batch, which
 * append to one log_. Each Watcher keeps two byte offsets into that log, sent and acked; send_log
 * sends pieces from sent onward while no more than kWatchWindow bytes wait unacknowledged, so
 * acknowledgements pace the stream. tick, called regularly, drops watchers that fall silent or
 * stall and otherwise pushes what is new. Refused or dropped watchers stay listed, marked leaving,
 * until left() removes them.
 */
#include "net/watchers.h"

#include <algorithm>

namespace vm::net {

namespace {

// A watcher is sent what is new this often at most (two frames at 60 a
// second), so each datagram carries a few frames rather than one; and
// something at least this often, so it knows the host is there.
constexpr auto kSendPeriod = std::chrono::milliseconds(30);
constexpr auto kKeepAlive = std::chrono::milliseconds(250);

}  // namespace

Watchers::Watchers(Transport& link, const MatchTerms& terms, std::function<void(const std::string&)> say)
    : link_(link), terms_(terms), say_(std::move(say)) {
    // Room for the watchers themselves and for entries marked leaving that left() has not removed
    // yet.
    watchers_.reserve(kMaxWatchers + 4);
}

Watchers::Watcher* Watchers::find(int id) {
    for (Watcher& w : watchers_)
        if (w.id == id) return &w;
    return nullptr;
}

int Watchers::watching() const {
    // Only watchers welcomed and not leaving count, so refused or still-greeting peers do not use
    // up kMaxWatchers.
    return static_cast<int>(std::count_if(watchers_.begin(), watchers_.end(),
                                          [](const Watcher& w) { return w.watching && !w.leaving; }));
}

void Watchers::arrived(int id) {
    // An id seen again replaces its old entry, keeping at most one entry per id.
    if (find(id)) left(id);
    Watcher w;
    w.id = id;
    w.heard = w.progress = w.last_sent = w.last_word = Clock::now();
    watchers_.push_back(w);
}

void Watchers::left(int id) {
    Watcher* w = find(id);
    if (!w) return;
    if (w->watching && !w->leaving) {
        w->watching = false;
        say_("a watcher is gone (" + std::to_string(watching()) + " watching)");
    }
    watchers_.erase(watchers_.begin() + (w - watchers_.data()));
}

// A refusal goes reliably before the peer is let go; the entry stays, marked leaving, until left()
// removes it.
void Watchers::refuse(Watcher& w, const std::string& why, const char* who) {
    link_.send_to(w.id, refusal(why), true);
    link_.let_go(w.id);
    w.leaving = true;
    say_(std::string("a ") + who + " was refused: " + why);
}

void Watchers::drop(Watcher& w, const std::string& why) {
    link_.send_to(w.id, refusal(why), true);
    link_.let_go(w.id);
    w.leaving = true;
    // leaving is set before the count is taken, so the number said already excludes this watcher.
    say_("a watcher was dropped: " + why + " (" + std::to_string(watching()) + " watching)");
}

void Watchers::heard(int id, const Message& m) {
    Watcher* w = find(id);
    if (!w || w->leaving) return;
    const auto now = Clock::now();
    w->heard = now;
    switch (m.type) {
    case MessageType::WatchHello:
        if (w->watching) break;  // said again before our answer came
        // A wrong version is refused before capacity is checked, so that reason is the one given.
        if (m.version != kProtocolVersion || m.rules != rules_hash()) {
            refuse(*w,
                   "this game is another version (host: " + describe(kProtocolVersion, rules_hash()) +
                       "; watcher: " + describe(m.version, m.rules) + ")",
                   "watcher");
        } else if (watching() >= kMaxWatchers) {
            refuse(*w, "this match has " + std::to_string(kMaxWatchers) + " watchers already", "watcher");
        } else {
            link_.send_to(id, welcome(terms_), true);
            w->watching = true;
            w->progress = now;
            say_("a watcher came (" + std::to_string(watching()) + " watching)");
            // The log goes out from byte 0 straight after the welcome, however far the match has
            // run.
            send_log(*w, now, false);
        }
        break;
    case MessageType::Hello:
        refuse(*w, "a match is being played here already; --watch HOST watches it", "joiner");
        break;
    case MessageType::LogAck:
        if (!w->watching) break;
        // Only a forward move within what was sent is taken; e.g. with sent 8192 and acked 4096,
        // an offset of 6000 is taken and 9000 ignored.
        if (m.offset > w->acked && m.offset <= w->sent) {
            w->acked = m.offset;
            w->progress = now;
        }
        // A watcher holding everything counts as progressing, so a quiet log never trips the stall
        // check in tick.
        if (w->acked == w->sent) w->progress = now;  // has all it was sent
        send_log(*w, now, false);
        break;
    case MessageType::Bye:
        if (w->watching) {
            w->watching = false;
            say_("a watcher left (" + std::to_string(watching()) + " watching)");
        }
        link_.let_go(id);
        w->leaving = true;
        break;
    default:
        break;  // nothing a watcher says reaches play
    }
}

void Watchers::send_log(Watcher& w, Clock::time_point now, bool everything) {
    if (!w.watching || w.leaving) return;
    const std::uint32_t size = static_cast<std::uint32_t>(log_.size());
    bool sent_any = false;
    out_.type = MessageType::Log;
    out_.frame = static_cast<std::uint32_t>(running_);
    // The window stops the loop once sent is kWatchWindow ahead of acked, e.g. sent 8192 with
    // acked 0, until an acknowledgement arrives; everything ignores the window and the hold below.
    while (w.sent < size && (everything || w.sent - w.acked < kWatchWindow)) {
        const std::uint32_t n = std::min<std::uint32_t>(size - w.sent, kMaxLogChunk);
        // Little that is new waits for more, for a moment.
        if (!everything && n < kMaxLogChunk / 2 && now - w.last_sent < kSendPeriod) break;
        out_.offset = w.sent;
        out_.log_length = static_cast<std::uint16_t>(n);
        std::copy_n(log_.data() + w.sent, n, out_.log);
        link_.send_to(w.id, out_, true);
        w.sent += n;
        w.last_sent = now;
        sent_any = true;
    }
    // A word that the host is there, unreliably: a lost piece of the log
    // holds back every reliable message after it until ENet's resend gets
    // through, which on a lossy link can take longer than the watcher's
    // patience with silence.
    if (now - w.last_word >= kKeepAlive) {
        out_.offset = w.sent;
        out_.log_length = 0;
        link_.send_to(w.id, out_, false);
        w.last_word = now;
        sent_any = true;
    }
    if (sent_any) link_.flush();
}

void Watchers::frame(const ShipInput& left, const ShipInput& right, long long running) {
    // Reserved once, at the first frame, not at construction.
    if (log_.capacity() == 0) log_.reserve(1 << 20);  // some hours of play
    log_frame(log_, left, right);
    // running_ goes out as the frame count in every Log message after this.
    running_ = running;
}

void Watchers::batch(const std::vector<MenuItem>& items) {
    if (items.empty()) return;
    log_batch(log_, items);
    // Sent at once where send_log's rules allow, so a watcher waiting on this batch need not wait
    // for the next tick.
    tick();
}

void Watchers::tick() {
    const auto now = Clock::now();
    const auto patience = std::chrono::milliseconds(kWatcherPatienceMs);
    for (Watcher& w : watchers_) {
        if (w.leaving) continue;
        const std::string seconds = std::to_string(kWatcherPatienceMs / 1000) + " seconds";
        // heard starts at arrival, so a peer that never says hello is dropped after the same 5
        // seconds.
        if (now - w.heard > patience)
            drop(w, (w.watching ? "no word from the watcher for " : "no hello within ") + seconds);
        else if (w.watching && w.acked < w.sent && now - w.progress > patience)
            drop(w, "the watcher took in nothing new for " + seconds);
        else
            send_log(w, now, false);
    }
}

void Watchers::farewell(int status) {
    const auto now = Clock::now();
    Message bye;
    bye.type = MessageType::Bye;
    // Status 0 and 4 map to their own kinds of goodbye and any other status to kFromPlay, which
    // the watcher turns into its own ending.
    bye.bye = status == 0 ? Message::kFromWait : status == 4 ? Message::kStatesDiffer : Message::kFromPlay;
    bye.frame = static_cast<std::uint32_t>(running_);
    for (Watcher& w : watchers_) {
        if (w.watching && !w.leaving) {
            send_log(w, now, true);
            link_.send_to(w.id, bye, true);
        }
        w.leaving = true;  // goes without a word
    }
    link_.flush();
    // All goodbyes are queued before the peers are given about a second to go; the list is cleared
    // after.
    link_.let_others_go(1000);
    watchers_.clear();
}

}  // namespace vm::net
