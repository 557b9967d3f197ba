// The real window under a virtual X server: it shows exactly the screen the
// headless runner draws, scaled by a whole factor and centred, takes keys,
// and closing it ends the program through the farewell with status 0.
#include "window/window_harness.h"

namespace {

using namespace wt;

TEST_F(WindowTest, ShowsTheScreenTakesKeysAndClosesThroughTheFarewell) {
    // What the window must show, from the headless runner with the
    // window's default keys (the instructions page shows them).
    vt::ScratchDir reference;
    const auto made = vt::run_headless(reference, "wait\nscreenshot title.png\nkey i\nwait\nscreenshot page.png\n",
                                       {"--keys", "arrows"});
    ASSERT_EQ(made.status, 0) << made.err;
    const vt::Picture title = vt::read_png(reference.file("title.png"));
    const vt::Picture page = vt::read_png(reference.file("page.png"));

    vt::ScratchDir dir;
    ASSERT_TRUE(start(dir)) << slurp(dir.file("stderr.txt"));
    int scale = 0;
    EXPECT_TRUE(eventually([&] { return shows(title); })) << "the title screen";
    screen(&scale);
    EXPECT_GE(scale, 2) << "a 1280 x 1024 display has room for twice the size";

    // Keys reach the game by their physical position.
    focus();
    tap(key::I);
    EXPECT_TRUE(eventually([&] { return shows(page); })) << "the page after i";

    // Resized, the screen is shown at the largest whole factor that fits.
    xdotool("windowsize --sync " + std::to_string(id) + " 900 700");
    EXPECT_TRUE(eventually([&] { return shows(page) && (screen(&scale), scale == 1); })) << "scale " << scale;

    request_close();
    EXPECT_EQ(wait_for_exit(game, 30s), 0) << slurp(dir.file("stderr.txt"));
    EXPECT_EQ(slurp(dir.file("stdout.txt")), vt::kFarewell);
    EXPECT_EQ(slurp(dir.file("stderr.txt")), "") << "no sound device is no news";
}

// With the environment a user has, less the display: SDL's drivers that
// draw nowhere are not fallen back on (the game would wait for keys in a
// window nobody sees); one named on purpose is still used.
TEST(WindowWithoutDisplay, SaysSoInOneLineNamingHeadless) {
    vt::ScratchDir dir;
    const pid_t game = start_game(dir, "");
    ASSERT_GT(game, 0);
    EXPECT_EQ(wait_for_exit(game, 10s), 1) << "it ends, and does not wait in an invisible window";
    const std::string err = slurp(dir.file("stderr.txt"));
    EXPECT_NE(err.find("--headless"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(slurp(dir.file("stdout.txt")), "");
}

TEST(WindowWithoutDisplay, UsesADriverNamedOnPurpose) {
    vt::ScratchDir dir;
    dir.write("title.txt", "wait\n");
    const pid_t game = start_game(dir, "", {"--replay", "title.txt"}, {"SDL_VIDEODRIVER=dummy"});
    ASSERT_GT(game, 0);
    EXPECT_EQ(wait_for_exit(game, 30s), 0) << slurp(dir.file("stderr.txt"));
    EXPECT_EQ(slurp(dir.file("stdout.txt")), vt::kFarewell);
}

}  // namespace
