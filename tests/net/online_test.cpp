// Two machines' worth of the game on 127.0.0.1: a match through a relay
// that delays, loses, duplicates and reorders datagrams, and one without,
// end in the same state on both machines and in the headless replay of
// either recording; a machine that vanishes mid-round, another version, a
// host that is not there and stray bytes are each met with a clear end.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <random>
#include <thread>

#include "game_process.h"
#include "match_script.h"
#include "net/handshake.h"
#include "net/transport.h"
#include "support/test_support.h"
#include "udp_relay.h"

namespace {

using namespace std::chrono_literals;

using Game = vt::GameProcess;
using vt::slurp;

// Exit statuses and standard-error texts of the two processes of one match. The -1 defaults match
// what GameProcess::wait returns for a process that did not exit normally within its limit, so an
// unset status reads the same as a failed one.
struct Match {
    int host_status = -1, join_status = -1;
    std::string host_err, join_err;
};

// A match: the host's script answers the menus and flies the left ship,
// the joiner's flies the right one with the keys of both sides.
Match play_match(const vt::ScratchDir& dir, const vt::Impairment* impairment, int frames) {
    // The host's script alone answers the menus, and it carries no right-ship keys because player2
    // is off.
    dir.write("host.txt", vt::random_match_script({.seed = 11, .frames = frames, .player2 = false}));
    // The joiner's script has no menu answers and no left-ship keys, so each ship is flown from
    // one machine only and the menus are driven from the host alone.
    dir.write("join.txt", vt::random_match_script({.seed = 12, .frames = frames, .player1 = false, .answer_menus = false}));
    const std::uint16_t port = vt::free_udp_port();
    std::unique_ptr<vt::UdpRelay> relay;
    // With an impairment, a relay is given the host's port and the joiner is pointed at the
    // relay's own port. Without one, the joiner talks to the host directly.
    if (impairment) relay = std::make_unique<vt::UdpRelay>(port, *impairment, 3);
    const std::string to = "127.0.0.1:" + std::to_string(relay ? relay->port() : port);

    // Only the host is given --seed. The checks in expect_same_everywhere then require the joiner
    // to end identically without a seed of its own.
    Game host(dir, "host", {"--headless", "--script", "host.txt", "--seed", "321", "--host", "127.0.0.1:" + std::to_string(port),
                            "--record", "host-rec.txt", "--end-state", "host.json"});
    // Gives the host time to start listening before the joiner's first hello.
    std::this_thread::sleep_for(300ms);
    Game join(dir, "join", {"--headless", "--script", "join.txt", "--join", to, "--record", "join-rec.txt",
                            "--end-state", "join.json"});
    Match m;
    // The joiner is waited for first and given the long limit because it runs the whole match. By
    // the time it has ended, the host should be about to end too, so 20 s is enough for it.
    m.join_status = join.wait(240s);
    m.host_status = host.wait(20s);
    // Read only after both waits, when each process has ended or been killed, so the texts are
    // complete.
    m.host_err = host.err();
    m.join_err = join.err();
    return m;
}

// Every check of a finished match: both exits are 0, both end states are equal and long enough,
// both recordings are byte for byte the same, and a headless replay of each recording reaches the
// host's end state.
void expect_same_everywhere(const vt::ScratchDir& dir, const Match& m, long long min_frames = 1000) {
    ASSERT_EQ(m.host_status, 0) << m.host_err;
    ASSERT_EQ(m.join_status, 0) << m.join_err;
    // The joiner must have ended because the host finished the match, not for some other reason.
    EXPECT_NE(m.join_err.find("the host ended the match"), std::string::npos) << m.join_err;
    const auto host = vt::read_json(dir.file("host.json"));
    EXPECT_EQ(host, vt::read_json(dir.file("join.json")));
    // Keeps a match that stopped early from passing on equal but trivial states. The default of
    // 1000 frames is set against the scripts' thousands of frames.
    EXPECT_GE(host["frame"].get<long long>(), min_frames);
    const std::string recording = slurp(dir.file("host-rec.txt"));
    EXPECT_EQ(recording, slurp(dir.file("join-rec.txt")));
    for (const char* rec : {"host-rec.txt", "join-rec.txt"}) {
        // The recording is fed back as a plain --script with no seed and no link, so it must
        // reproduce the match on its own. Both replays write replay.json, which is read just
        // before the next overwrites it.
        const auto replay = vt::run_game(dir, {"--headless", "--script", rec, "--end-state", "replay.json"});
        ASSERT_EQ(replay.status, 0) << replay.err;
        EXPECT_EQ(vt::read_json(dir.file("replay.json")), host) << rec;
    }
}

TEST(Online, ThroughADelayingLosingDuplicatingReorderingRelayBothEndTheSame) {
    vt::ScratchDir dir;
    // A 60 ms delay with 20 ms jitter, one datagram in twenty lost and one in twenty duplicated,
    // between the two machines.
    const vt::Impairment bad{.delay_ms = 60, .jitter_ms = 20, .loss = 0.05, .duplication = 0.05};
    const Match m = play_match(dir, &bad, 5000);
    expect_same_everywhere(dir, m);
    // The delay made the machines guess and run frames again.
    EXPECT_NE(m.host_err.find(" rollbacks"), std::string::npos) << m.host_err;
    // Prints both logs even on success, so the rollback counts and other messages show in the test
    // output.
    std::cerr << m.host_err << m.join_err;
}

TEST(Online, AJoinerIsWelcomedThroughALinkThatLosesOneDatagramInFive) {
    // The host takes the joiner's hello only once it hears that its own
    // acceptance arrived: with the datagrams this relay loses (its
    // generator is seeded) that is seconds after the joiner thinks it is
    // connected.
    vt::ScratchDir dir;
    // Same as the relay above, except that one datagram in five is lost.
    const vt::Impairment lossy{.delay_ms = 60, .jitter_ms = 20, .loss = 0.2, .duplication = 0.05};
    // Only 300 frames of script, and at least 300 frames demanded: the point is getting through
    // the handshake, not a long match.
    const Match m = play_match(dir, &lossy, 300);
    expect_same_everywhere(dir, m, 300);
}

TEST(Online, UnimpairedWithStrayBytesAtTheHostsPortBothEndTheSame) {
    vt::ScratchDir dir;
    // Shared with the noise thread, which runs until this is set.
    std::atomic<bool> stop{false};
    // Declared outside the block so the results outlive the Game objects. Their destructors kill
    // any process still running when the block ends.
    Match m;
    {
        // Random datagrams from a third address, before and during the match.
        std::thread noise;
        dir.write("host.txt", vt::random_match_script({.seed = 21, .frames = 3000, .player2 = false}));
        dir.write("join.txt",
                  vt::random_match_script({.seed = 22, .frames = 3000, .player1 = false, .answer_menus = false}));
        const std::uint16_t port = vt::free_udp_port();
        Game host(dir, "host", {"--headless", "--script", "host.txt", "--host", "127.0.0.1:" + std::to_string(port),
                                "--record", "host-rec.txt", "--end-state", "host.json"});
        // Started after the host is launched but before the joiner, so stray datagrams reach the
        // host both before and during the match. It captures port by reference, which stays valid
        // until the thread is joined in this block.
        noise = std::thread([&] {
            const int fd = vt::bound_udp_socket();
            sockaddr_in to{};
            to.sin_family = AF_INET;
            to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            to.sin_port = htons(port);
            // A fixed seed gives the same byte sequence on every run, though the timing of the
            // datagrams still varies.
            std::mt19937 random(9);
            std::uint8_t bytes[1500];
            while (!stop) {
                // Sizes run from 0 to 1499 bytes, so empty datagrams are sent too.
                const std::size_t n = random() % sizeof bytes;
                for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>(random());
                sendto(fd, bytes, n, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
                std::this_thread::sleep_for(2ms);
            }
            close(fd);
        });
        std::this_thread::sleep_for(300ms);
        Game join(dir, "join", {"--headless", "--script", "join.txt", "--join", "127.0.0.1:" + std::to_string(port),
                                "--record", "join-rec.txt", "--end-state", "join.json"});
        m.join_status = join.wait(240s);
        m.host_status = host.wait(20s);
        // Set only after both processes have ended, so the noise covers the whole match. The
        // thread is joined before the block ends, because destroying a still-joinable std::thread
        // terminates the program.
        stop = true;
        noise.join();
        m.host_err = host.err();
        m.join_err = join.err();
    }
    expect_same_everywhere(dir, m);
}

TEST(Online, AMachineVanishingMidRoundEndsTheOtherWithAMessage) {
    vt::ScratchDir dir;
    // 200000 frames of script keeps the match from ending on its own within the test's waits.
    dir.write("host.txt", vt::random_match_script({.seed = 31, .frames = 200000, .player2 = false}));
    dir.write("join.txt", vt::random_match_script({.seed = 32, .frames = 200000, .player1 = false, .answer_menus = false}));
    const std::uint16_t port = vt::free_udp_port();
    Game host(dir, "host", {"--headless", "--script", "host.txt", "--host", "127.0.0.1:" + std::to_string(port)});
    std::this_thread::sleep_for(300ms);
    Game join(dir, "join", {"--headless", "--script", "join.txt", "--join", "127.0.0.1:" + std::to_string(port)});
    // About two seconds of play, so the joiner disappears in the middle of a round.
    std::this_thread::sleep_for(2s);
    join.kill_now();  // as a crash or a pulled cable: no goodbye
    // Exit status 3 is the same code the refused joiner and the joiner of nobody end with below.
    EXPECT_EQ(host.wait(30s), 3) << host.err();
    const std::string err = host.err();
    // Either wording passes; this test does not fix which of the two the host prints.
    EXPECT_TRUE(err.find("has sent nothing for") != std::string::npos ||
                err.find("the other player left") != std::string::npos)
        << err;
    // Even an end caused by the other side goes through the farewell, which prints kFarewell on
    // standard output.
    EXPECT_NE(host.out().find(vt::kFarewell), std::string::npos) << "ended through the farewell";
}

TEST(Online, ASignalEndsTheMatchThroughTheFarewellKeepingTheRecording) {
    vt::ScratchDir dir;
    dir.write("host.txt", vt::random_match_script({.seed = 51, .frames = 200000, .player2 = false}));
    dir.write("join.txt", vt::random_match_script({.seed = 52, .frames = 200000, .player1 = false, .answer_menus = false}));
    const std::uint16_t port = vt::free_udp_port();
    Game host(dir, "host", {"--headless", "--script", "host.txt", "--host", "127.0.0.1:" + std::to_string(port)});
    std::this_thread::sleep_for(300ms);
    Game join(dir, "join", {"--headless", "--script", "join.txt", "--join", "127.0.0.1:" + std::to_string(port),
                            "--record", "join-rec.txt"});
    // Polls for up to 500 × 20 ms = 10 s until the joiner reports joining, so the two seconds that
    // follow are measured from the start of play rather than from the handshake.
    for (int i = 0; i < 500 && join.err().find("joined the match") == std::string::npos; ++i)
        std::this_thread::sleep_for(20ms);
    std::this_thread::sleep_for(2s);
    // Unlike kill_now, this lets the joiner end in its own way: it exits 0 with the farewell,
    // while the host exits 3.
    join.signal(SIGTERM);
    EXPECT_EQ(join.wait(30s), 0) << join.err();
    EXPECT_NE(join.out().find(vt::kFarewell), std::string::npos) << "ended through the farewell";
    // It said goodbye: the host knows at once rather than after a silence.
    EXPECT_EQ(host.wait(30s), 3) << host.err();
    EXPECT_NE(host.err().find("the other player left"), std::string::npos) << host.err();
    // Replaying the joiner's recording must succeed and get past frame 60, showing the recording
    // was written out despite the signal.
    const auto replay = vt::run_game(dir, {"--headless", "--script", "join-rec.txt", "--end-state", "replay.json"});
    ASSERT_EQ(replay.status, 0) << replay.err;
    EXPECT_GT(vt::read_json(dir.file("replay.json"))["frame"].get<long long>(), 60);
}

TEST(Online, AnUnwritableRecordingIsRefusedBeforeConnecting) {
    vt::ScratchDir dir;
    dir.write("join.txt", "frames 10\n");
    // The folder does not exist. The port is free, so an attempt to connect would fail with
    // "cannot join".
    const auto run = vt::run_game(dir, {"--headless", "--script", "join.txt", "--join",
                                        "127.0.0.1:" + std::to_string(vt::free_udp_port()), "--record", "no/such/folder/rec.txt"});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("cannot write"), std::string::npos) << run.err;
    // Exit status 1 with "cannot write" and no "cannot join" shows the recording path is checked
    // before any connection is tried.
    EXPECT_EQ(run.err.find("cannot join"), std::string::npos) << run.err;
}

TEST(Online, AJoinerOfAnotherVersionIsRefusedWithAMessageOnBothSides) {
    vt::ScratchDir dir;
    dir.write("host.txt", "key p\nframes 100\n");
    const std::uint16_t port = vt::free_udp_port();
    Game host(dir, "host", {"--headless", "--script", "host.txt", "--host", "127.0.0.1:" + std::to_string(port)});
    std::this_thread::sleep_for(300ms);

    // A hello of version kProtocolVersion + 1, sent reliably and repeated until the host answers.
    const std::string reason = vt::refusal_of_another_version(port, vm::net::MessageType::Hello, true);
    EXPECT_NE(reason.find("another version"), std::string::npos) << reason;
    // Polls the host's log for up to 50 × 20 ms = 1 s, since it may write "refused" after the
    // refusal has reached us.
    for (int i = 0; i < 50 && host.err().find("refused") == std::string::npos; ++i) std::this_thread::sleep_for(20ms);
    EXPECT_NE(host.err().find("a joiner was refused: this game is another version"), std::string::npos) << host.err();
}

TEST(Online, AHostOfOtherRulesIsRefusedByTheJoiner) {
    vt::ScratchDir dir;
    dir.write("join.txt", "frames 10\n");
    const std::uint16_t port = vt::free_udp_port();
    // A bare Transport stands in for the host, so the test controls exactly what the welcome says.
    vm::net::Transport fake_host;
    ASSERT_EQ(fake_host.listen({"127.0.0.1", port}), "");
    Game join(dir, "join", {"--headless", "--script", "join.txt", "--join", "127.0.0.1:" + std::to_string(port)});
    vm::net::Message m;
    bool greeted = false;
    // Waits up to 500 × 20 ms = 10 s for the joiner's Hello, ignoring anything else received.
    for (int i = 0; i < 500 && !greeted; ++i) greeted = fake_host.receive(m, 20) && m.type == vm::net::MessageType::Hello;
    ASSERT_TRUE(greeted);
    vm::net::Message welcome;
    welcome.type = vm::net::MessageType::Welcome;
    welcome.version = vm::net::kProtocolVersion;
    // The version is right, but the rules hash differs from the joiner's own in its lowest bit, so
    // only the rules check can refuse it.
    welcome.rules = vm::net::rules_hash() ^ 1;
    welcome.input_delay = 2;
    fake_host.send(welcome, true);
    // Keeps the fake host receiving for about a second after sending its reliable welcome, rather
    // than returning at once.
    for (int i = 0; i < 50; ++i) fake_host.receive(m, 20);
    EXPECT_EQ(join.wait(20s), 3) << join.err();
    // A rules mismatch is reported to the user with the same words as a version mismatch.
    EXPECT_NE(join.err().find("another version of this game"), std::string::npos) << join.err();
}

TEST(Online, MachinesWhoseGamesDifferBothStopNamingTheFrameAndWriteTheirRecordings) {
    // The joiner's star picture (the last in ships.dat) differs by one
    // byte: the screens, part of the state, differ from the first frame on.
    vt::ScratchDir host_dir, join_dir;
    // The joiner's scratch folder must already hold a ships.dat of more than 200 bytes for the
    // edit below to land inside it.
    const auto ships = join_dir.file("ships.dat");
    std::string bytes = slurp(ships);
    ASSERT_GT(bytes.size(), 200u);
    // The file is removed and written afresh rather than changed in place.
    vt::fs::remove(ships);
    // Flips every bit of the byte 50 from the end, leaving the size unchanged.
    bytes[bytes.size() - 50] = static_cast<char>(bytes[bytes.size() - 50] ^ 0xFF);
    join_dir.write("ships.dat", bytes);

    host_dir.write("host.txt", vt::random_match_script({.seed = 41, .frames = 3000, .player2 = false}));
    join_dir.write("join.txt", vt::random_match_script({.seed = 42, .frames = 3000, .player1 = false, .answer_menus = false}));
    const std::uint16_t port = vt::free_udp_port();
    // Each reads the pictures in its own folder, not those beside the program.
    Game host(host_dir, "host", {"--headless", "--script", "host.txt", "--host", "127.0.0.1:" + std::to_string(port),
                                 "--data", host_dir.path.string()});
    std::this_thread::sleep_for(300ms);
    Game join(join_dir, "join", {"--headless", "--script", "join.txt", "--join", "127.0.0.1:" + std::to_string(port),
                                 "--data", join_dir.path.string()});
    // Exit status 4, not 3: a divergence ends both machines with a code of its own.
    EXPECT_EQ(join.wait(60s), 4) << join.err();
    EXPECT_EQ(host.wait(20s), 4) << host.err();
    for (const Game* g : {&host, &join}) {
        // Both machines must report the same frame number.
        EXPECT_NE(g->err().find("differ after frame 59 of online play"), std::string::npos) << g->err();
        EXPECT_NE(g->out().find(vt::kFarewell), std::string::npos);
    }
    // Each machine writes its own differ file, named after its role, into its own folder, and that
    // file mentions the seed.
    EXPECT_NE(slurp(host_dir.file("velmoran-differ-host.txt")).find("seed "), std::string::npos);
    EXPECT_NE(slurp(join_dir.file("velmoran-differ-join.txt")).find("seed "), std::string::npos);
}

TEST(Online, TheJoinersEscEndsTheRoundOnBothMachines) {
    vt::ScratchDir dir;
    dir.write("host.txt", "key p\n");  // then nothing: the host waits at the result screen and leaves
    // The joiner plays 100 frames and then presses Esc.
    dir.write("join.txt", "frames 100\nkey esc\n");
    const std::uint16_t port = vt::free_udp_port();
    Game host(dir, "host", {"--headless", "--script", "host.txt", "--host", "127.0.0.1:" + std::to_string(port),
                            "--end-state", "host.json"});
    std::this_thread::sleep_for(300ms);
    Game join(dir, "join", {"--headless", "--script", "join.txt", "--join", "127.0.0.1:" + std::to_string(port),
                            "--end-state", "join.json"});
    ASSERT_EQ(join.wait(60s), 0) << join.err();
    ASSERT_EQ(host.wait(20s), 0) << host.err();
    const auto state = vt::read_json(dir.file("host.json"));
    EXPECT_EQ(state, vt::read_json(dir.file("join.json")));
    // Typed after the joiner's 100th frame, run 2 frames later (the input delay).
    EXPECT_EQ(state["frame"].get<long long>(), 103);
    // The Esc ended the round on both machines, not just on the joiner's.
    EXPECT_EQ(state["round_over"].get<int>(), 1);
}

TEST(Online, JoiningNobodyEndsWithAClearError) {
    vt::ScratchDir dir;
    dir.write("join.txt", "frames 10\n");
    // Nothing listens on a freshly found free port, so the hello goes unanswered.
    Game join(dir, "join", {"--headless", "--script", "join.txt", "--join", "127.0.0.1:" + std::to_string(vt::free_udp_port())});
    EXPECT_EQ(join.wait(30s), 3) << join.err();
    // The message names the address that did not answer.
    EXPECT_NE(join.err().find("cannot join: nobody answers at 127.0.0.1:"), std::string::npos) << join.err();
}

TEST(Online, OnlineOptionsThatCannotGoTogetherAreRefused) {
    vt::ScratchDir dir;
    // Each set of arguments combines online options wrongly, such as --host and --join together,
    // or a port of 70000, beyond the 16-bit range, or 0.
    const std::vector<std::vector<std::string>> cases = {
        {"--host", "--join", "127.0.0.1"},
        {"--join", "127.0.0.1", "--input-delay", "2"},
        {"--host", "--input-delay", "9"},
        {"--host", "70000"},
        {"--join", "127.0.0.1:0"},
        {"--headless", "--script", "x", "--host", "--sync-test", "2"},
    };
    for (const auto& args : cases) {
        const auto run = vt::run_game(dir, args);
        // Exit status 2 for every bad combination, distinct from the 1 for an unwritable recording
        // and the 3 for a failed connection. The first two arguments identify the failing case.
        EXPECT_EQ(run.status, 2) << args[0] << " " << args[1] << ": " << run.err;
    }
}

}  // namespace
