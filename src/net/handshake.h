#pragma once
// The first words between host and joiner: the joiner says which protocol
// and which build of the game rules it runs; the host answers with the
// match's terms (the seed, the input delay) or refuses with a reason,
// which both sides show.
#include <cstdint>
#include <functional>
#include <string>

#include "net/transport.h"

namespace vm::net {

// Differs between builds whose game rules differ (made from their sources).
std::uint64_t rules_hash();
// "protocol 2, rules 0123abcd", for messages.
std::string describe(std::uint16_t version, std::uint64_t rules);
// A Refuse message giving `why`.
Message refusal(const std::string& why);

struct MatchTerms {
    std::uint32_t seed = 0;
    int input_delay = 2;
};

// The host's answer to a hello it takes: its version, rules and terms.
Message welcome(const MatchTerms& terms);

// Hosting: waits for a joiner whose version and rules match ours and sends
// it the terms; others are refused (and told why: `refused` is called with
// the reason) and the wait goes on. `idle` runs between looks (at least
// every 50 ms); it may throw to stop. Returns "" once a joiner is in, or
// why nobody came within `give_up_ms` (0: wait for ever).
std::string await_joiner(Transport& link, const MatchTerms& terms, int give_up_ms,
                         const std::function<void(const std::string& refused)>& refused,
                         const std::function<void()>& idle);

// Joining a connected host (or, `watching`, coming to watch its match): our
// version, then its terms or its refusal, within `timeout_ms`. Returns ""
// or why not.
std::string greet_host(Transport& link, int timeout_ms, MatchTerms& terms, bool watching = false);

}  // namespace vm::net
