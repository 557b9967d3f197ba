/*
 * Host and joiner agree on a match's terms over a Transport before play. The host waits for a
 * Hello, refuses one whose protocol version or rules hash differs with a Refuse naming both, and
 * answers a match with a Welcome carrying the seed and input delay. The joiner or watcher repeats
 * its hello every 250 ms until a Welcome, a Refuse or its timeout, then copies the seed and delay
 * into its terms.
 */
#include "net/handshake.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "net/rules_hash.h"

namespace vm::net {

namespace {

using Clock = std::chrono::steady_clock;

// Always 16 zero-padded hex digits, which with the terminator fit the 24-byte buffer.
std::string hex(std::uint64_t v) {
    char text[24];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

}  // namespace

std::uint64_t rules_hash() { return kRulesHash; }

Message welcome(const MatchTerms& terms) {
    Message m;
    m.type = MessageType::Welcome;
    m.version = kProtocolVersion;
    m.rules = rules_hash();
    m.seed = terms.seed;
    m.input_delay = static_cast<std::uint8_t>(terms.input_delay);
    return m;
}

// Only the first 8 of the 16 digits are shown: describe(3, 0x0123456789abcdef) gives "protocol 3,
// rules 01234567".
std::string describe(std::uint16_t version, std::uint64_t rules) {
    return "protocol " + std::to_string(version) + ", rules " + hex(rules).substr(0, 8);
}

Message refusal(const std::string& why) {
    Message m;
    m.type = MessageType::Refuse;
    // Reasons longer than kMaxReason bytes are cut to fit the message.
    m.reason_length = static_cast<std::uint8_t>(std::min(why.size(), kMaxReason));
    why.copy(m.reason, m.reason_length);
    return m;
}

std::string await_joiner(Transport& link, const MatchTerms& terms, int give_up_ms,
                         const std::function<void(const std::string&)>& refused,
                         const std::function<void()>& idle) {
    const auto start = Clock::now();
    Message m;
    for (;;) {
        if (link.receive(m, 20)) {
            // Anything but a Hello, a WatchHello included, is ignored while waiting.
            if (m.type != MessageType::Hello) continue;
            if (m.version != kProtocolVersion || m.rules != rules_hash()) {
                const std::string why = "this game is another version (host: " +
                                        describe(kProtocolVersion, rules_hash()) + "; joiner: " +
                                        describe(m.version, m.rules) + ")";
                // The refusal goes out reliably, the peer is dropped and the host keeps waiting
                // for another joiner rather than failing.
                link.send(refusal(why), true);
                link.drop_peer();
                refused(why);
                continue;
            }
            link.send(welcome(terms), true);
            // Flushed so the Welcome leaves before the caller starts the match.
            link.flush();
            return "";
        }
        // idle runs only after a 20 ms receive comes back empty; a give_up_ms of 0 or less waits
        // forever.
        idle();
        if (give_up_ms > 0 && Clock::now() - start > std::chrono::milliseconds(give_up_ms))
            return "nobody joined within " + std::to_string(give_up_ms / 1000) + " seconds";
    }
}

std::string greet_host(Transport& link, int timeout_ms, MatchTerms& terms, bool watching) {
    Message hello;
    hello.type = watching ? MessageType::WatchHello : MessageType::Hello;
    hello.version = kProtocolVersion;
    hello.rules = rules_hash();
    const auto end = Clock::now() + std::chrono::milliseconds(timeout_ms);
    auto next_hello = Clock::now();
    Message m;
    while (Clock::now() < end) {
        // Said again, unreliably, until answered. The host takes nothing
        // until it hears that its own acceptance arrived, which on a lossy
        // link can take seconds; a reliable hello sent before then is
        // resent only after ever longer waits (0.5, 1.5, 3.5, 7.5 s), and
        // every later one waits behind it on its ordered channel.
        if (Clock::now() >= next_hello) {
            link.send(hello, false);
            link.flush();
            // Adding to the planned time, not to now, keeps a steady 250 ms beat; after a slow
            // pass the hellos catch up back to back.
            next_hello += std::chrono::milliseconds(250);
        }
        if (!link.receive(m, 20)) {
            // A lost peer is only noticed when nothing arrived within the 20 ms.
            if (link.peer_lost()) return "the host closed the connection";
            continue;
        }
        if (m.type == MessageType::Refuse) return std::string("the host refused: ") + m.reason;
        if (m.type != MessageType::Welcome) continue;
        if (m.version != kProtocolVersion || m.rules != rules_hash())
            return "the host runs another version of this game (host: " + describe(m.version, m.rules) +
                   "; here: " + describe(kProtocolVersion, rules_hash()) + ")";
        // The same range of 1 to 8 frames that --input-delay accepts on the host.
        if (m.input_delay < 1 || m.input_delay > 8) return "the host asked for an input delay out of range";
        terms.seed = m.seed;
        terms.input_delay = m.input_delay;
        return "";
    }
    // Whole seconds by integer division: a timeout of 10500 ms is reported as 10 seconds.
    return "the host did not answer within " + std::to_string(timeout_ms / 1000) + " seconds";
}

}  // namespace vm::net
