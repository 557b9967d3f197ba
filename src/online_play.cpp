/*
 * The frame runners put under the match loop: one forwarding to a sync test, and one driving an
 * online session that also feeds a recording. play_online opens the recording, connects (a host
 * listening and taking watchers while it waits, a joiner connecting and greeting), then builds the
 * Session with the agreed seed and input delay and installs runner, backend and input source
 * before playing. After the match it runs in a fixed order: goodbye to the other player, farewell
 * to watchers, uninstalling, then the end state, the recording and a line of link statistics.
 */
#include "online_play.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "arena/state_json.h"
#include "net/handshake.h"
#include "net/session.h"
#include "net/sync_test.h"
#include "net/watchers.h"
#include "online_recording.h"
#include "platform/backend.h"
#include "platform/backends/script_player.h"
#include "platform/errors.h"
#include "platform/input_source.h"
#include "platform/safe_file.h"
#include "platform/stop_signals.h"
#include "screens/match_loop.h"
#include "screens/startup.h"

namespace vm {

namespace {

class SyncTestRunner : public FrameRunner {
public:
    // Set by use_sync_test; the runner is installed only when this is not null.
    SyncTest* test = nullptr;
    void round_begins() override { test->round_begins(); }
    FrameEffects run_frame(const FrameInput& input) override { return test->run_frame(input); }
};

SyncTestRunner sync_test_runner;

class OnlineRunner : public FrameRunner {
public:
    OnlineRunner(net::Session& session, OnlineRecording& recording) : session_(session), recording_(recording) {}
    void round_begins() override { session_.round_begins(); }
    // The input handed in goes unused: the session makes each frame's input itself; every kFrames
    // frames the recording catches up with the session's.
    FrameEffects run_frame(const FrameInput&) override {
        const FrameEffects effects = session_.run_frame();
        if (++frames_ % OnlineRecording::kFrames == 0) recording_.catch_up();
        return effects;
    }

private:
    net::Session& session_;
    OnlineRecording& recording_;
    long long frames_ = 0;
};

// A headless host gives up after this long without a joiner; a window
// host waits until it is stopped.
constexpr int kHeadlessHostWaitMs = 20000;
constexpr int kJoinTimeoutMs = 5000;
// Once connected, the host may need a few of its slow resends on a lossy
// link before it hears the joiner.
constexpr int kGreetTimeoutMs = 10000;

// Connects and agrees on the terms; returns "" or why not. A host takes
// watchers (net/watchers.h) from the start, while it waits for the joiner.
std::string connect(net::Transport& link, const CommandLine& args, net::MatchTerms& terms,
                    net::Watchers& watchers) {
    net::Address address;
    if (args.hosting) {
        net::parse_address(args.host_address, true, address);
        // The transport routes every peer but the player to watchers, with room for the joiner and
        // kMaxWatchers more.
        if (std::string error = link.listen(address, &watchers, net::kMaxWatchers + 1); !error.empty()) return error;
        std::fprintf(stderr, "velmoran: hosting a match on UDP port %u; waiting for the other player\n",
                     static_cast<unsigned>(address.port));
        return net::await_joiner(
            link, terms, args.headless ? kHeadlessHostWaitMs : 0,
            [](const std::string& why) { std::fprintf(stderr, "velmoran: a joiner was refused: %s\n", why.c_str()); },
            [&watchers] { watchers.tick(); });
    }
    net::parse_address(args.join_address, false, address);
    if (std::string error = link.connect(address, kJoinTimeoutMs); !error.empty()) return error;
    return net::greet_host(link, kGreetTimeoutMs, terms);
}

void write_text(const std::string& path, const std::string& text, int& status) {
    if (const std::string error = write_file(path, text); !error.empty()) {
        std::fprintf(stderr, "velmoran: %s\n", error.c_str());
        // A write failure turns only a 0 status into 1, so an earlier exit status is kept.
        if (status == 0) status = 1;
    }
}

}  // namespace

void use_sync_test(SyncTest* test) {
    sync_test_runner.test = test;
    set_frame_runner(test ? &sync_test_runner : nullptr);
}

int play_online(Backend& backend, CommandLine& args, InputSource& local, ScriptPlayer* script) {
    OnlineRecording recording;
    if (!args.record.empty()) {
        if (const std::string error = recording.open(args.record); !error.empty()) {
            std::fprintf(stderr, "velmoran: %s\n", error.c_str());
            return 1;
        }
    }
    net::Transport link;
    net::MatchTerms terms;
    // Without a seed given, the low 16 bits of the clock are used, 0 to 65535; a joiner's terms
    // come from the host in greet_host.
    terms.seed = args.start.seed ? *args.start.seed : static_cast<std::uint32_t>(std::time(nullptr) & 0xFFFF);
    terms.input_delay = args.input_delay ? args.input_delay : net::kDefaultInputDelay;
    net::Watchers watchers(link, terms, [](const std::string& line) { std::fprintf(stderr, "velmoran: %s\n", line.c_str()); });
    if (const std::string error = connect(link, args, terms, watchers); !error.empty()) {
        std::fprintf(stderr, "velmoran: %s %s\n", args.hosting ? "cannot host:" : "cannot join:", error.c_str());
        // Watchers may have come while the host waited, so they get a goodbye even when no match
        // follows.
        watchers.farewell(kExitConnection);
        return kExitConnection;
    }
    // The agreed seed is written back so the match starts from it.
    args.start.seed = terms.seed;
    std::fprintf(stderr, "velmoran: %s; seed %u, input delay %d\n",
                 args.hosting ? "the other player joined" : "joined the match", terms.seed, terms.input_delay);

    const auto began = std::chrono::steady_clock::now();
    net::Session session(link, local,
                         {.hosting = args.hosting,
                          .input_delay = terms.input_delay,
                          .window = !args.headless,
                          .paced = args.headless && std::getenv("VELMORAN_ONLINE_PACE") != nullptr,
                          .followers = args.hosting ? &watchers : nullptr},
                         terms.seed);
    recording.follow(&session.recording());
    // From here on a signal ends the match through the farewell, saying
    // goodbye to the other machine and keeping the recording.
    catch_stop_signals();
    OnlineRunner runner(session, recording);
    set_frame_runner(&runner);
    set_backend(&backend);
    set_input_source(&session);
    if (script) script->start();

    int status = play_until_the_end(args.start);
    // The other player gets a goodbye unless the games differed; the watchers' farewell comes
    // after, carrying status.
    if (status != kExitStatesDiffer) session.leave();
    watchers.farewell(status);
    // Uninstalled before anything is written, so nothing runs frames against this session
    // afterwards.
    set_backend(nullptr);
    set_input_source(nullptr);
    set_frame_runner(nullptr);

    if (!args.end_state.empty()) write_text(args.end_state, match_state_json() + "\n", status);
    std::string record = args.record;
    if (recording.is_open()) {
        if (const std::string error = recording.finish(); !error.empty()) {
            std::fprintf(stderr, "velmoran: %s\n", error.c_str());
            if (status == 0) status = 1;
        }
    } else if (status == kExitStatesDiffer) {
        // Without a recording asked for, a mismatch still leaves both players' input in a file
        // named by this machine's role.
        record = args.hosting ? "velmoran-differ-host.txt" : "velmoran-differ-join.txt";
        write_text(record, session.recording(), status);
    }
    if (status == kExitStatesDiffer && !record.empty())
        std::fprintf(stderr, "velmoran: both players' input is in %s\n", record.c_str());

    const net::SessionStats& s = session.stats();
    // Measured from the session's start, so the rates leave out the time spent connecting.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::fprintf(stderr,
                 "velmoran: online: %lld frames, %lld rollbacks (%lld frames run again, at most %lld at once), "
                 "%lld waits (%.0f ms), %lld frames held; sent %llu bytes (%.0f B/s), received %llu bytes (%.0f B/s) in %.1f s\n",
                 s.frames, s.rollbacks, s.frames_rerun, s.longest_rollback, s.waits, s.waited_ms, s.held_frames,
                 static_cast<unsigned long long>(link.bytes_sent()), link.bytes_sent() / seconds,
                 static_cast<unsigned long long>(link.bytes_received()), link.bytes_received() / seconds, seconds);
    return status;
}

}  // namespace vm
