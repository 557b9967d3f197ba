/*
 * Joins a hosted match as a watcher and plays it here from what the host sends. watch_online
 * connects, greets the host for the match terms and takes the host's seed. It then runs the normal
 * game with a WatchSession as the input source. Afterwards it can write the end state, and it
 * reports frames, lag and traffic on standard error.
 */
#include "watch_play.h"

#include <chrono>
#include <cstdio>

#include "arena/state_json.h"
#include "net/handshake.h"
#include "net/watch_session.h"
#include "platform/backend.h"
#include "platform/backends/script_player.h"
#include "platform/errors.h"
#include "platform/input_source.h"
#include "platform/safe_file.h"
#include "platform/stop_signals.h"
#include "screens/startup.h"

namespace vm {

namespace {

constexpr int kConnectTimeoutMs = 5000;
// As for a joiner: on a lossy link the host may need a few slow resends.
constexpr int kGreetTimeoutMs = 10000;

}  // namespace

int watch_online(Backend& backend, CommandLine& args, InputSource& local, ScriptPlayer* script) {
    net::Transport link;
    net::Address address;
    net::parse_address(args.watch_address, false, address);
    net::MatchTerms terms;
    std::string error = link.connect(address, kConnectTimeoutMs);
    // The greeting runs only after a connect that left error empty; a failure in either ends with
    // kExitConnection.
    if (error.empty()) error = net::greet_host(link, kGreetTimeoutMs, terms, true);
    if (!error.empty()) {
        std::fprintf(stderr, "velmoran: cannot watch: %s\n", error.c_str());
        return kExitConnection;
    }
    // The host's seed replaces any given one, so both generators run the same sequence.
    args.start.seed = terms.seed;
    std::fprintf(stderr, "velmoran: watching the match at %s:%u; seed %u\n", address.host.c_str(),
                 static_cast<unsigned>(address.port), terms.seed);

    const auto began = std::chrono::steady_clock::now();
    net::WatchSession watch(link, local, !args.headless);
    catch_stop_signals();
    set_backend(&backend);
    set_input_source(&watch);
    if (script) script->start();

    int status = play_until_the_end(args.start);
    // The session is left before the backend and input source are unset.
    watch.leave();
    set_backend(nullptr);
    set_input_source(nullptr);

    if (!args.end_state.empty()) {
        if (const std::string problem = write_file(args.end_state, match_state_json() + "\n"); !problem.empty()) {
            std::fprintf(stderr, "velmoran: %s\n", problem.c_str());
            // A failed write turns a status of 0 into 1 but keeps any earlier nonzero status.
            if (status == 0) status = 1;
        }
    }
    // Seconds run from just after the greeting, so the connect and greet fall outside the rates.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::fprintf(stderr,
                 "velmoran: watched %lld frames, at most %lld behind the host once caught up; received %llu bytes "
                 "(%.0f B/s), sent %llu bytes (%.0f B/s) in %.1f s\n",
                 watch.stats().frames, watch.stats().most_behind,
                 static_cast<unsigned long long>(link.bytes_received()), link.bytes_received() / seconds,
                 static_cast<unsigned long long>(link.bytes_sent()), link.bytes_sent() / seconds, seconds);
    return status;
}

}  // namespace vm
