// The computer pilot in the game itself: --cpu puts it on a ship, the
// people's keys for that ship reach nothing, the instructions page says so,
// and a recording holds the pilot's keys, so it replays without --cpu.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "scenario_screens/screen_reading.h"
#include "support/test_support.h"

namespace {

std::string slurp(const vt::fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(PilotInTheGame, ADemoRecordedReplaysWithoutTheComputer) {
    vt::ScratchDir dir;
    // Play until the first round has ended (the state at its result screen).
    const std::string played = "key p\nframes 300\nwait\nstate played.json\n";
    const auto first = vt::run_headless(
        dir, played, {"--seed", "31", "--cpu", "both", "--cpu-level", "hard", "--record", "rec.txt"});
    ASSERT_EQ(first.status, 0) << first.err;
    const std::string recording = slurp(dir.file("rec.txt"));
    // Both pilots turned, and they typed fire or thrust keys.
    auto has = [&](const char* line) { return recording.find(line) != std::string::npos; };
    EXPECT_TRUE(has("hold lctrl") || has("hold lalt")) << recording;
    EXPECT_TRUE(has("hold rctrl") || has("hold ralt")) << recording;
    EXPECT_TRUE(has("key 0x20") || has("key 0x21") || has("key 0x8")) << recording;

    const auto second = vt::run_headless(dir, recording + "wait\nstate replayed.json\n");
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(vt::read_json(dir.file("played.json")), vt::read_json(dir.file("replayed.json")));
    EXPECT_EQ(first.out, second.out);  // the same bells
}

// Every frame run again from 8 frames back gives the same state: the hard
// pilots' lookahead, run between the frames, leaves nothing behind.
TEST(PilotInTheGame, TheSyncTestPassesWithTwoHardPilots) {
    vt::ScratchDir dir;
    const auto run = vt::run_headless(dir, "key p\nframes 400\nwait\nkey enter\nframes 400\nwait\n",
                                      {"--seed", "12", "--cpu", "both", "--cpu-level", "hard", "--sync-test", "8"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("sync test passed"), std::string::npos) << run.err;
}

TEST(PilotInTheGame, PeoplesKeysForTheComputersShipsReachNothing) {
    vt::ScratchDir dir;
    const std::string meddling = "hold lctrl\nhold ralt\nkey d\nkey F11\nframes 1\nkey f\nkey F12\nframes 2\n"
                                 "release lctrl\nrelease ralt\n";
    auto play = [&](const std::string& middle, const std::string& name) {
        // Keys typed at a menu are the menu's: these come once play runs.
        const auto run = vt::run_headless(dir, "key p\nframes 1\n" + middle + "frames 200\nstate " + name + "\n",
                                          {"--seed", "8", "--cpu", "both"});
        EXPECT_EQ(run.status, 0) << run.err;
        return vt::read_json(dir.file(name));
    };
    EXPECT_EQ(play(meddling, "meddled.json"), play("frames 3\n", "alone.json"));
}

TEST(PilotInTheGame, TheInstructionsPageNamesTheComputer) {
    vt::ScratchDir dir;
    const auto run = vt::run_headless(dir, "wait\nkey i\nwait\nscreenshot page.png\n", {"--cpu", "2"});
    ASSERT_EQ(run.status, 0) << run.err;
    const vt::Picture page = vt::read_png(dir.file("page.png"));
    EXPECT_ROW(page, 20, 14, "          Rotate left   left Ctrl key   computer         Hold down");
    EXPECT_ROW(page, 23, 14, "          Thrust        f key           computer         Tap");
}

TEST(PilotInTheGame, TheSettingsFileChoosesThePilot) {
    vt::ScratchDir dir;
    dir.write("cpu.cfg", "cpu = 1\ncpu_level = easy\n");
    const std::string script = "key p\nframes 300\nstate s.json\n";
    ASSERT_EQ(vt::run_headless(dir, script, {"--seed", "3", "--config", "cpu.cfg"}).status, 0);
    const auto from_file = vt::read_json(dir.file("s.json"));
    ASSERT_EQ(vt::run_headless(dir, script, {"--seed", "3", "--cpu", "1", "--cpu-level", "easy"}).status, 0);
    EXPECT_EQ(from_file, vt::read_json(dir.file("s.json")));
    EXPECT_NE(from_file["players"][0]["dir"], 0) << "the computer flew ship 1";
}

}  // namespace
