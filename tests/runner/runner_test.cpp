// The headless runner's contract: start-up state, the farewell, exit
// statuses and the script's commands.
#include <gtest/gtest.h>

#include "support/test_support.h"

namespace {

using vt::run_headless;
using vt::ScratchDir;

// A data directory with placeholder pictures of the right length, so these
// tests depend on nothing but the runner and start-up.
struct PlaceholderData : ScratchDir {
    // ScratchDir(false) alone has no ships.dat, as the missing-pictures test shows. This adds a
    // zero-filled file of the length start-up accepts.
    PlaceholderData() : ScratchDir(false) { write("ships.dat", std::string(49888, '\0')); }
};

TEST(Runner, StartUpStateAfterThePlayKey) {
    PlaceholderData dir;
    const auto run = run_headless(dir, "key p\nframes 1\nstate s.json\n", {"--seed", "7"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto s = vt::read_json(dir.file("s.json"));
    EXPECT_EQ(s["frame"], 1);
    EXPECT_EQ(s["params"]["game_time"], 20);
    EXPECT_EQ(s["params"]["ammo"], 50);
    EXPECT_EQ(s["params"]["fuel"], 100);
    EXPECT_EQ(s["params"]["cpu_speed"], 25);
    EXPECT_EQ(s["params"]["shot_power"], 1.0);
    // The scales are 200 gauge pixels divided by ammo (50) and by fuel (100).
    EXPECT_EQ(s["ammo_scale"], 4.0);
    EXPECT_EQ(s["fuel_scale"], 2.0);
    EXPECT_EQ(s["time_left"], 20);
    // 5 x cpu_speed gives 125, and the one frame already played leaves 124.
    EXPECT_EQ(s["tick_countdown"], 124);  // 5 x cpu_speed, less one frame
    EXPECT_EQ(s["keep_playing"], 1);
    EXPECT_EQ(s["open_editor"], 0);
    ASSERT_EQ(s["players"].size(), 2u);
    EXPECT_EQ(s["players"][0]["x"], 10);
    EXPECT_EQ(s["players"][1]["x"], 609);
    EXPECT_EQ(s["players"][1]["dir"], 16);
    EXPECT_TRUE(s["shots"].empty());
}

// The script only holds a comment, so the game stays on the title screen. Standard output must
// then be exactly the farewell, with nothing on standard error.
TEST(Runner, EndsWithTheFarewellWhenTheScriptRunsOut) {
    PlaceholderData dir;
    const auto run = run_headless(dir, "# nothing but the title\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, vt::kFarewell);
    EXPECT_EQ(run.err, "");
}

TEST(Runner, MissingPicturesEndWithAMessageAndStatusOne) {
    ScratchDir dir(false);
    const auto run = run_headless(dir, "key p\nwait\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("ships.dat"), std::string::npos) << run.err;
    // The only newline must be the last character, which makes the message exactly one line.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    EXPECT_EQ(run.out, "");  // no farewell
}

// Each bad script must end with status 2 and no output at all. Its error text must name the
// offending line as ":N:".
TEST(Runner, BadScriptsAreRefusedWithTheirLineNumber) {
    struct Case { const char* script; const char* line; };
    const Case cases[] = {
        {"key p\njump 3\n", ":2:"},
        {"frames x\n", ":1:"},
        {"frames -1\n", ":1:"},
        {"key\n", ":1:"},
        {"key 0x12345\n", ":1:"},
        {"key nosuchkey\n", ":1:"},
        {"# fine\nhold lshift\n", ":2:"},
        {"wait 3\n", ":1:"},
        {"state\n", ":1:"},
    };
    for (const auto& c : cases) {
        // A fresh directory is used for every case, so nothing left by one case can affect the
        // next.
        PlaceholderData dir;
        dir.write("s.json", "");
        const auto run = run_headless(dir, c.script);
        EXPECT_EQ(run.status, 2) << c.script;
        EXPECT_NE(run.err.find(c.line), std::string::npos) << c.script << " -> " << run.err;
        EXPECT_EQ(run.out, "") << "nothing may run: " << c.script;
    }
}

TEST(Runner, BadCommandLinesGiveUsageAndStatusTwo) {
    PlaceholderData dir;
    for (const auto& args : std::vector<std::vector<std::string>>{{"--seed"}, {"--seed", "x"}, {"--bogus"}}) {
        const auto run = run_headless(dir, "", args);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("usage"), std::string::npos);
    }
}

// frame is 0 on the title screen, and frames adds up across commands: 5, then 5 + 120 = 125.
TEST(Runner, FramesAndWaitPaceTheScript) {
    PlaceholderData dir;
    // `frames` counts play frames; `wait` goes on once the game waits for
    // input that is not there, here the title screen before any key.
    const auto run = run_headless(dir,
                                  "wait\nstate title.json\n"
                                  "key p\nframes 5\nstate a.json\nframes 120\nstate b.json\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(vt::read_json(dir.file("title.json"))["frame"], 0);
    EXPECT_EQ(vt::read_json(dir.file("a.json"))["frame"], 5);
    EXPECT_EQ(vt::read_json(dir.file("b.json"))["frame"], 125);
}

// Only the size of the picture, 640 x 480, is checked here; its pixels are not.
TEST(Runner, ScreenshotIsAPalettePictureOfTheScreen) {
    PlaceholderData dir;
    const auto run = run_headless(dir, "key p\nframes 1\nscreenshot shot.png\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto shot = vt::read_png(dir.file("shot.png"));
    EXPECT_EQ(shot.width, 640);
    EXPECT_EQ(shot.height, 480);
}

}  // namespace
