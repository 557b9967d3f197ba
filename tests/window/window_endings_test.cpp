// How a window session ends, and what it leaves: SIGHUP in the middle of
// a match ends it through the farewell with the recording complete up to
// there, and a screenshot that cannot be written says so.
#include <sys/resource.h>

#include "window/window_harness.h"

namespace {

using namespace wt;

const std::vector<std::string> kNoSound = {"SDL_AUDIODRIVER=alsa", "AUDIODEV=velmoran-no-such-device"};

long long frames_in(const std::string& script) {
    long long total = 0;
    std::istringstream in(script);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("frames ", 0) == 0) total += std::stoll(line.substr(7));
    return total;
}

vt::Picture title_screen() {
    vt::ScratchDir reference;
    EXPECT_EQ(vt::run_headless(reference, "wait\nscreenshot title.png\n").status, 0);
    return vt::read_png(reference.file("title.png"));
}

TEST_F(WindowTest, SighupInAMatchLeavesARecordingThatReplaysUpToTheCut) {
    const vt::Picture title = title_screen();
    vt::ScratchDir dir;
    ASSERT_TRUE(start(dir, {"--seed", "31", "--record", "match.txt"}, kNoSound)) << slurp(dir.file("stderr.txt"));
    ASSERT_TRUE(eventually([&] { return shows(title); })) << "the title screen";
    focus();
    tap(key::P);
    ASSERT_TRUE(settled(title)) << "the round";
    hold(key::Z, 300ms);  // the arrows layout's left turn: the left Ctrl bit
    tap(key::D);

    // Written as the match goes: the shot is on disk within a second or
    // two of play, while the game still runs.
    EXPECT_TRUE(eventually([&] { return slurp(dir.file("match.txt")).find("key 0x2064\n") != std::string::npos; },
                           10s))
        << slurp(dir.file("match.txt"));
    ASSERT_EQ(waitpid(game, nullptr, WNOHANG), 0) << "the game still runs";

    kill(game, SIGHUP);
    ASSERT_EQ(wait_for_exit(game, 30s), 0) << slurp(dir.file("stderr.txt"));
    EXPECT_EQ(slurp(dir.file("stdout.txt")), vt::kFarewell);
    EXPECT_EQ(slurp(dir.file("stderr.txt")), "");

    const std::string recording = slurp(dir.file("match.txt"));
    ASSERT_FALSE(recording.empty());
    EXPECT_EQ(recording.back(), '\n') << "whole lines only";
    EXPECT_NE(recording.find("\nseed 31\n"), std::string::npos) << recording;
    for (const char* line : {"hold lctrl\n", "release lctrl\n", "key 0x2064\n"})
        EXPECT_NE(recording.find(line), std::string::npos) << line << " in\n" << recording;

    // Headless, the recording is a good script that stops where the
    // window's match was cut: after its last frame, in the round, with
    // player 1's shot fired.
    vt::ScratchDir replay;
    const auto run = vt::run_headless(replay, recording + "state cut.json\n");
    ASSERT_EQ(run.status, 0) << run.err << recording;
    const auto cut = vt::read_json(replay.file("cut.json"));
    EXPECT_EQ(cut["frame"], frames_in(recording)) << recording;
    EXPECT_GT(cut["frame"], 60) << "cut after more than a second of play";
    EXPECT_EQ(cut["round_over"], 0);
    EXPECT_EQ(cut["players"][0]["ammo_left"], 49);
}

TEST_F(WindowTest, AScreenshotThatCannotBeWrittenSaysSoAndLeavesNothing) {
    const vt::Picture title = title_screen();
    vt::ScratchDir dir;
    // Files of at most 2048 bytes, as on a nearly full disk: the picture
    // (about 4 KB) cannot be written, the game's own output can.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    const rlimit small{2048, old.rlim_max};
    const auto old_handler = signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    const bool started = start(dir, {}, kNoSound);
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, old_handler);
    ASSERT_TRUE(started) << slurp(dir.file("stderr.txt"));
    ASSERT_TRUE(eventually([&] { return shows(title); })) << "the title screen";
    focus();
    tap(key::F9);
    EXPECT_TRUE(eventually([&] { return !slurp(dir.file("stderr.txt")).empty(); }, 10s));
    request_close();
    ASSERT_EQ(wait_for_exit(game, 30s), 0);
    EXPECT_EQ(slurp(dir.file("stderr.txt")), "velmoran: cannot write velmoran-0001.png: File too large\n");
    for (const auto& entry : vt::fs::directory_iterator(dir.path)) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name[0] != '.' && name.find(".png") == std::string::npos) << name << " left behind";
    }
}

}  // namespace
