// A whole match in the real window, driven by X key presses with the
// standard keys (one at a time, so no desktop chord forms): the title,
// the parameter editor, two rounds with turns, thrusts and shots, the
// result screens, the final screen and the farewell. The window's screens
// are checked against the headless runner replaying the match's recording,
// which must reproduce every one of them; and a recording replayed in the
// window ends in the same state as headless.
#include "window/window_harness.h"

namespace {

using namespace wt;

// `script` with `extra` put before its n-th line equal to `line` (from 1).
std::string insert_before(const std::string& script, const std::string& line, int n, const std::string& extra) {
    std::size_t at = 0;
    for (int seen = 0;;) {
        at = script.find(line + "\n", at);
        if (at == std::string::npos) return script + "# missing: " + line + "\n";
        if ((at == 0 || script[at - 1] == '\n') && ++seen == n) break;
        at += line.size();
    }
    return script.substr(0, at) + extra + script.substr(at);
}

// Where the n-th line equal to `line` is, or npos.
std::size_t find_line(const std::string& script, const std::string& line, int n, std::size_t from = 0) {
    for (int seen = 0;; from += line.size()) {
        from = script.find(line + "\n", from);
        if (from == std::string::npos) return from;
        if ((from == 0 || script[from - 1] == '\n') && ++seen == n) return from;
    }
}

// No sound device at all: the game must neither fail nor complain.
const std::vector<std::string> kNoSound = {"SDL_AUDIODRIVER=alsa", "AUDIODEV=velmoran-no-such-device"};

TEST_F(WindowTest, AWholeMatchPlaysAndItsRecordingReplaysEveryScreen) {
    vt::ScratchDir reference;
    ASSERT_EQ(vt::run_headless(reference, "wait\nscreenshot title.png\n").status, 0);
    const vt::Picture title = vt::read_png(reference.file("title.png"));

    vt::ScratchDir dir;
    ASSERT_TRUE(start(dir, {"--seed", "77", "--record", "match.txt", "--keys", "standard"}, kNoSound)) << slurp(dir.file("stderr.txt"));
    ASSERT_TRUE(eventually([&] { return shows(title); })) << "the title screen";
    focus();

    // The editor: no acceleration (the ships stay where thrust leaves
    // them), shots that die after four frames (so nobody is hit), and a
    // clock that ticks about every 40 seconds, so each round's screen can
    // be caught standing still.
    tap(key::C);
    const auto editor = settled(title);
    ASSERT_TRUE(editor) << "the parameter editor";
    for (const auto& [letter, value] : {std::pair{key::D, "0"}, std::pair{key::G, "20"}, std::pair{key::I, "499"}}) {
        tap(letter);
        std::this_thread::sleep_for(200ms);
        for (const char* c = value; *c; ++c) tap(key::digit(*c - '0'));
        tap(key::Enter);
        std::this_thread::sleep_for(200ms);
    }
    tap(key::Enter);
    const auto round_start = Clock::now();
    ASSERT_TRUE(settled(editor)) << "the first round";

    // Round 1: both players turn, fire and thrust. A thrust holds the game
    // for its exhaust (a third of a second at this CPU speed), and a key
    // held only while the game is held turns nothing, so turns wait.
    hold(key::LCtrl, 300ms);
    tap(key::D + " " + key::F);
    std::this_thread::sleep_for(500ms);
    hold(key::RAlt, 300ms);
    tap(key::F11 + " " + key::F12);
    // The clock's first tick still comes at the old pace, about two
    // seconds in; after it nothing moves.
    std::this_thread::sleep_until(round_start + 3s);
    const auto play1 = settled();
    ASSERT_TRUE(play1);
    tap(key::Esc);
    const auto result1 = settled(play1);
    ASSERT_TRUE(result1) << "the round result";

    // Round 2: the other way round.
    tap(key::Enter);
    ASSERT_TRUE(settled(result1)) << "the second round";
    hold(key::RCtrl, 250ms);
    tap(key::F11 + " " + key::F12);
    std::this_thread::sleep_for(500ms);
    hold(key::LAlt, 250ms);
    tap(key::F + " " + key::D);
    const auto play2 = settled();
    ASSERT_TRUE(play2);
    tap(key::Esc);
    const auto result2 = settled(play2);
    ASSERT_TRUE(result2);
    tap(key::Esc);  // ends the match
    const auto final_screen = settled(result2);
    ASSERT_TRUE(final_screen) << "the final screen";
    tap(key::Esc);  // quits
    ASSERT_EQ(wait_for_exit(game, 60s), 0) << slurp(dir.file("stderr.txt"));
    EXPECT_EQ(slurp(dir.file("stdout.txt")), vt::kFarewell);
    EXPECT_EQ(slurp(dir.file("stderr.txt")), "") << "no sound device is no news";

    // What the players did, as a runner script.
    std::string script = slurp(dir.file("match.txt"));
    EXPECT_EQ(script.find("seed 77\n"), script.find('\n') + 1) << script;
    for (const char* line : {"hold lctrl", "release lctrl", "hold ralt", "hold rctrl", "hold lalt", "key 0x2064",
                             "key 0x2166", "key 0x8500", "key 0x8600", "key 0x1C0D"})
        EXPECT_NE(find_line(script, line, 1), std::string::npos) << line << " in\n" << script;
    for (const char* turn : {"lctrl", "ralt", "rctrl", "lalt"})
        EXPECT_EQ(script.find(std::string("hold ") + turn + "\nrelease " + turn), std::string::npos)
            << turn << " was held for some frames:\n" << script;

    // The headless runner replays it, screen by screen.
    const std::size_t first_esc = find_line(script, "key 0x011B", 1);
    ASSERT_NE(first_esc, std::string::npos) << script;
    const std::size_t next_enter = find_line(script, "key 0x1C0D", 1, first_esc);
    ASSERT_NE(next_enter, std::string::npos) << script;
    script.insert(next_enter, "screenshot result1.png\n");
    script = insert_before(script, "key 0x011B", 1, "screenshot play1.png\n");
    script = insert_before(script, "key 0x011B", 2, "screenshot play2.png\n");
    script = insert_before(script, "key 0x011B", 3, "screenshot result2.png\n");
    script = insert_before(script, "key 0x011B", 4, "screenshot final.png\n");
    vt::ScratchDir replay;
    const auto run = vt::run_headless(replay, script);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, vt::kFarewell);
    const std::pair<const char*, const std::optional<vt::Picture>&> screens[] = {
        {"play1.png", play1}, {"result1.png", result1}, {"play2.png", play2},
        {"result2.png", result2}, {"final.png", final_screen}};
    for (const auto& [name, shown] : screens)
        EXPECT_TRUE(same(vt::read_png(replay.file(name)), *shown)) << name << " differs from the window's; script:\n"
                                                                  << script;
}

TEST_F(WindowTest, ARecordingReplaysInTheWindowToTheSameStateAsHeadless) {
    // Player 1 turns about and shoots player 2 from behind (see the shots
    // tests), so the replay also beeps where no sound device exists.
    const std::string script =
        "seed 2012\nwait\nkey p\nhold lctrl\nframes 16\nrelease lctrl\nkey d\nframes 5\nwait\n"
        "key enter\nframes 20\nhold ralt\nkey F11\nframes 10\nrelease ralt\nkey F12\nframes 10\nkey esc\nwait\n"
        "key esc\nwait\nstate final.json\nscreenshot final.png\nkey esc\n";
    vt::ScratchDir headless;
    const auto run = vt::run_headless(headless, script);
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(vt::read_json(headless.file("final.json"))["players"][0]["score"], 1) << "the shot hit";

    vt::ScratchDir dir;
    dir.write("match.txt", script);
    ASSERT_TRUE(start(dir, {"--replay", "match.txt"}, kNoSound)) << slurp(dir.file("stderr.txt"));
    // Players' keys do nothing to a replay.
    focus();
    tap(key::Esc + " " + key::Esc + " " + key::D);
    EXPECT_EQ(wait_for_exit(game, 120s), 0) << slurp(dir.file("stderr.txt"));
    EXPECT_EQ(vt::read_json(dir.file("final.json")), vt::read_json(headless.file("final.json")));
    EXPECT_TRUE(same(vt::read_png(dir.file("final.png")), vt::read_png(headless.file("final.png"))));
    EXPECT_EQ(slurp(dir.file("stdout.txt")), run.out) << "the same bell, the same farewell";
    EXPECT_EQ(slurp(dir.file("stderr.txt")), "");
}

}  // namespace
