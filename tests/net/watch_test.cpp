// Watchers (--watch) on 127.0.0.1: one there from the start and one coming
// mid-match end in the players' state; one killed mid-match, and one
// saying what only players say, change nothing for the players; a fifth watcher, one of another version and
// --watch with options it cannot take are refused with a clear message.
// And the match's log that watchers are sent reads back as written.
#include <gtest/gtest.h>

#include <cstring>

#include "game_process.h"
#include "match_script.h"
#include "net/handshake.h"
#include "net/transport.h"
#include "net/watch_log.h"
#include "udp_relay.h"

namespace {

using namespace std::chrono_literals;
using vt::GameProcess;

std::string port_address(std::uint16_t port) { return "127.0.0.1:" + std::to_string(port); }

std::vector<std::string> headless(const std::string& script, std::vector<std::string> more) {
    more.insert(more.begin(), {"--headless", "--script", script});
    return more;
}

// A host waiting for its joiner on a free port (its number in `port`).
// Another program may take the port between our look and the host's, so
// then it is tried again on another.
std::unique_ptr<GameProcess> start_host(const vt::ScratchDir& dir, std::vector<std::string> args, std::uint16_t& port,
                                        const std::vector<std::pair<std::string, std::string>>& env = {}) {
    std::unique_ptr<GameProcess> host;
    for (int attempt = 0; attempt < 5; ++attempt) {
        port = vt::free_udp_port();
        std::vector<std::string> with_port = args;
        with_port.insert(with_port.end(), {"--host", port_address(port)});
        host = std::make_unique<GameProcess>(dir, "host", with_port, env);
        const auto end = std::chrono::steady_clock::now() + 20s;
        while (std::chrono::steady_clock::now() < end) {
            const std::string err = host->err();
            if (err.find("waiting for the other player") != std::string::npos) return host;
            if (err.find("cannot use UDP port") != std::string::npos) break;
            std::this_thread::sleep_for(20ms);
        }
        if (host->wait(5s) == -1) break;  // neither waiting nor refused the port: the caller's checks say why
    }
    return host;
}

TEST(Watch, AWatcherThereBeforeTheJoinerEndsInThePlayersState) {
    vt::ScratchDir dir;
    dir.write("host.txt", vt::random_match_script({.seed = 51, .frames = 3000, .player2 = false}));
    dir.write("join.txt", vt::random_match_script({.seed = 52, .frames = 3000, .player1 = false, .answer_menus = false}));
    dir.write("watch.txt", "");
    std::uint16_t port = 0;
    const auto hosting = start_host(dir, headless("host.txt", {"--seed", "99", "--end-state", "host.json"}), port);
    GameProcess& host = *hosting;
    ASSERT_TRUE(host.said("waiting for the other player", 1s)) << host.err();
    GameProcess watch(dir, "watch", headless("watch.txt", {"--watch", port_address(port), "--end-state", "watch.json"}));
    ASSERT_TRUE(host.said("a watcher came (1 watching)", 20s)) << host.err() << watch.err();
    GameProcess join(dir, "join", headless("join.txt", {"--join", port_address(port), "--end-state", "join.json"}));

    ASSERT_EQ(join.wait(240s), 0) << join.err();
    ASSERT_EQ(host.wait(30s), 0) << host.err();
    ASSERT_EQ(watch.wait(30s), 0) << watch.err();
    const auto state = vt::read_json(dir.file("host.json"));
    EXPECT_GE(state["frame"].get<long long>(), 1000);
    EXPECT_EQ(vt::read_json(dir.file("join.json")), state);
    EXPECT_EQ(vt::read_json(dir.file("watch.json")), state);
    EXPECT_NE(watch.err().find("velmoran: the host ended the match\n"), std::string::npos) << watch.err();
    EXPECT_NE(watch.out().find(vt::kFarewell), std::string::npos) << "ended through the farewell";
    std::cerr << host.err() << watch.err();
}

TEST(Watch, AWatcherComingMidMatchCatchesUpAndOthersKilledOrSayingPlayersWordsChangeNothing) {
    // The players run at 60 frames a second, so the match lasts a while
    // after the host's script notes (mid.json) that some 300 frames of
    // play have gone by.
    vt::ScratchDir dir;
    const std::string first = vt::random_match_script({.seed = 61, .frames = 300, .player2 = false});
    const std::string rest = vt::random_match_script({.seed = 63, .frames = 700, .player2 = false});
    dir.write("host.txt", first + "state mid.json\n" + rest.substr(rest.find("frames ")));
    dir.write("join.txt", vt::random_match_script({.seed = 62, .frames = 3000, .player1 = false, .answer_menus = false}));
    dir.write("watch.txt", "frames 10000\n");
    const std::vector<std::pair<std::string, std::string>> paced = {{"VELMORAN_ONLINE_PACE", "1"}};
    std::uint16_t port = 0;
    const auto hosting = start_host(dir, headless("host.txt", {"--seed", "7", "--end-state", "host.json"}), port, paced);
    GameProcess& host = *hosting;
    ASSERT_TRUE(host.said("waiting for the other player", 1s)) << host.err();
    GameProcess doomed(dir, "doomed", headless("watch.txt", {"--watch", port_address(port)}));
    ASSERT_TRUE(host.said("a watcher came (1 watching)", 20s)) << host.err();
    // One that types play keys and a line, to no effect, then leaves with ESC.
    dir.write("leave.txt", "frames 60\nkey d\nhold lctrl\nkey F11\nline 5\nframes 60\nkey esc\n");
    GameProcess leaver(dir, "leaver", headless("leave.txt", {"--watch", port_address(port)}));
    ASSERT_TRUE(host.said("a watcher came (2 watching)", 20s)) << host.err();
    GameProcess join(dir, "join", headless("join.txt", {"--join", port_address(port), "--end-state", "join.json"}), paced);

    ASSERT_TRUE(vt::appears(dir.file("mid.json"), 120s)) << host.err();
    doomed.kill_now();  // no goodbye: as a crash or a pulled cable
    GameProcess late(dir, "late", headless("watch.txt", {"--watch", port_address(port), "--end-state", "late.json"}));
    {
        // A watcher that says what only players say: a player's input,
        // a menu batch, a checksum, a goodbye saying the games differ.
        vm::net::Transport rogue;
        ASSERT_EQ(rogue.connect({"127.0.0.1", port}, 5000), "");
        vm::net::Message m;
        m.type = vm::net::MessageType::WatchHello;
        m.version = vm::net::kProtocolVersion;
        m.rules = vm::net::rules_hash();
        vm::net::MatchTerms terms;
        ASSERT_EQ(vm::net::greet_host(rogue, 10000, terms, true), "");
        for (int i = 0; i < 60; ++i) {
            m = vm::net::Message{};
            // Welcome, Refuse, Inputs, Menu, Checksum; at last a goodbye.
            m.type = static_cast<vm::net::MessageType>(i == 59 ? 7 : 2 + i % 5);
            m.count = 1;
            m.frames[0].action_count = 1;
            m.frames[0].actions[0] = vm::net::Action::Escape;
            m.item_count = 1;
            m.items[0].code = 0x011B;
            m.frame = 59;
            m.sum = 1234;
            m.bye = vm::net::Message::kStatesDiffer;
            m.input_delay = 2;
            rogue.send(m, i % 2 == 0);
            rogue.receive(m, 15);
        }
    }

    ASSERT_EQ(join.wait(240s), 0) << join.err();
    ASSERT_EQ(host.wait(30s), 0) << host.err();
    ASSERT_EQ(late.wait(30s), 0) << late.err();
    EXPECT_EQ(leaver.wait(10s), 0) << leaver.err();
    EXPECT_NE(leaver.out().find(vt::kFarewell), std::string::npos) << "left through the farewell";
    EXPECT_NE(host.err().find("a watcher left"), std::string::npos) << host.err();
    const auto state = vt::read_json(dir.file("host.json"));
    EXPECT_GE(state["frame"].get<long long>(), 700);
    EXPECT_EQ(vt::read_json(dir.file("join.json")), state);
    EXPECT_EQ(vt::read_json(dir.file("late.json")), state);
    EXPECT_GT(vt::read_json(dir.file("mid.json"))["frame"].get<long long>(), 200);
    EXPECT_NE(late.err().find("the host ended the match"), std::string::npos) << late.err();
    // The killed watcher was let go once it had been silent a while.
    EXPECT_NE(host.err().find("a watcher was dropped: no word from the watcher for 5 seconds"), std::string::npos)
        << host.err();
    std::cerr << host.err() << late.err();
}

TEST(Watch, AFifthWatcherAndAWatcherOfAnotherVersionAreRefusedWithAMessageOnBothSides) {
    vt::ScratchDir dir;
    dir.write("watch.txt", "");
    dir.write("host.txt", "");
    std::uint16_t port = 0;
    const auto hosting = start_host(dir, headless("host.txt", {}), port);
    GameProcess& host = *hosting;
    ASSERT_TRUE(host.said("waiting for the other player", 1s)) << host.err();
    std::vector<std::unique_ptr<GameProcess>> watchers;
    // All at once: a headless host gives up after 20 s without a joiner.
    for (int i = 1; i <= 4; ++i)
        watchers.push_back(std::make_unique<GameProcess>(dir, "watch" + std::to_string(i),
                                                         headless("watch.txt", {"--watch", port_address(port)})));
    ASSERT_TRUE(host.said("(4 watching)", 15s)) << host.err();
    GameProcess fifth(dir, "fifth", headless("watch.txt", {"--watch", port_address(port)}));
    EXPECT_EQ(fifth.wait(30s), 3) << fifth.err();
    EXPECT_NE(fifth.err().find("cannot watch: the host refused: this match has 4 watchers already"), std::string::npos)
        << fifth.err();
    EXPECT_TRUE(host.said("a watcher was refused: this match has 4 watchers already", 10s)) << host.err();

    // Another version, with the four still there.
    const std::string reason = vt::refusal_of_another_version(port, vm::net::MessageType::WatchHello, false);
    EXPECT_NE(reason.find("this game is another version"), std::string::npos) << reason;
    EXPECT_TRUE(host.said("a watcher was refused: this game is another version (host: protocol", 10s)) << host.err();
}

TEST(Watch, WatchWithOptionsItCannotTakeIsRefused) {
    vt::ScratchDir dir;
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--watch", "127.0.0.1", "--host"}, "--watch only watches: it goes with neither --host nor --join"},
        {{"--join", "127.0.0.1", "--watch", "127.0.0.1"}, "--watch only watches"},
        {{"--watch", "127.0.0.1", "--cpu", "1"}, "--cpu plays here; --watch only watches"},
        {{"--watch", "127.0.0.1", "--record", "r.txt"}, "--record is the players'"},
        {{"--watch", "127.0.0.1", "--seed", "5"}, "--seed is the host's to choose"},
        {{"--watch", "127.0.0.1", "--input-delay", "3"}, "--input-delay is for the host"},
        {{"--watch", "127.0.0.1:0"}, "has no port from 1 to 65535"},
        {{"--watch"}, "--watch needs a value: --watch HOST[:PORT]"},
    };
    for (const auto& c : cases) {
        const auto run = vt::run_game(dir, c.args);
        EXPECT_EQ(run.status, 2) << c.message << ": " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

TEST(WatchLog, EventsReadBackAsWrittenAndAPartOfOneAsMore) {
    using namespace vm::net;
    std::vector<std::uint8_t> log;
    ShipInput busy;
    busy.turn = kTurnLeft;
    busy.action_count = 5;
    for (int i = 0; i < 5; ++i) busy.actions[i] = static_cast<Action>(1 + i % 3);
    log_frame(log, ShipInput{}, busy);
    MenuItem key, line;
    key.code = 0x1970;
    line.kind = MenuItem::Line;
    line.length = 4;
    std::memcpy(line.text, "1500", 4);
    log_batch(log, {key, line});
    log_frame(log, ShipInput{}, ShipInput{});
    EXPECT_EQ(log.size(), (1 + 1 + 3) + 3 + (2 + 4) + 1 + 3u) << "an idle frame is three bytes";

    // Every prefix reads as far as its whole events and then asks for more.
    for (std::size_t size = 0; size <= log.size(); ++size) {
        std::size_t at = 0;
        LogEvent e;
        std::vector<LogEvent> events;
        LogRead read;
        while ((read = read_log_event(log.data(), size, at, e)) == LogRead::Event) events.push_back(e);
        ASSERT_EQ(read, LogRead::More) << size;
        if (size == log.size()) {
            ASSERT_EQ(events.size(), 5u);
            EXPECT_EQ(events[0].right, busy);
            EXPECT_EQ(events[1].item.code, 0x1970);
            EXPECT_STREQ(events[2].item.text, "1500");
            EXPECT_EQ(events[3].kind, LogEvent::kBatchEnd);
            EXPECT_EQ(events[4].kind, LogEvent::kFrame);
        }
    }
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } bad[] = {
        {"an unknown tag", {9}},
        {"a key of code 0", {LogEvent::kKey, 0, 0}},
        {"a line longer than the console's", {LogEvent::kLine, kMaxLine + 1}},
        {"a line with a control character", {LogEvent::kLine, 1, '\n'}},
        {"a frame with an action that is none", {LogEvent::kFrame, 0, 1 << 2, 0}},
        {"a frame with more keys than it holds", {LogEvent::kFrame, 17 << 2}},
    };
    for (const auto& b : bad) {
        std::size_t at = 0;
        LogEvent e;
        EXPECT_EQ(read_log_event(b.bytes.data(), b.bytes.size(), at, e), LogRead::Bad) << b.what;
    }
}

}  // namespace
