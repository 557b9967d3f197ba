// The window's default keys under a real X server: both players turn at
// once while both fire and thrust, and every shot and thrust reaches the
// game. (With Ctrl and Alt as rotation keys the server itself would take
// F11 or F12 held with both as a console switch.)
#include "window/window_harness.h"

namespace {

using namespace wt;

// How many lines of `text` equal `line`.
int count_lines(const std::string& text, const std::string& line) {
    int n = 0;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) n += l == line;
    return n;
}

// Where the first line equal to `line` starts, or npos.
std::size_t line_at(const std::string& text, const std::string& line) {
    for (std::size_t at = 0; (at = text.find(line + "\n", at)) != std::string::npos; at += line.size())
        if (at == 0 || text[at - 1] == '\n') return at;
    return std::string::npos;
}

TEST_F(WindowTest, DefaultKeysBothPlayersTurnWhileBothFireAndThrust) {
    // The instructions page as the runner draws it with the arrows layout:
    // the window shows the keys it plays with.
    vt::ScratchDir reference;
    ASSERT_EQ(vt::run_headless(reference, "wait\nkey i\nwait\nscreenshot keys.png\n", {"--keys", "arrows"}).status, 0);
    const vt::Picture instructions = vt::read_png(reference.file("keys.png"));

    vt::ScratchDir dir;
    ASSERT_TRUE(start(dir, {"--seed", "31", "--record", "match.txt", "--mute"})) << slurp(dir.file("stderr.txt"));
    const auto title = settled();
    ASSERT_TRUE(title) << "the title screen";
    focus();
    tap(key::I);
    EXPECT_TRUE(eventually([&] { return shows(instructions); })) << "the instructions page shows the arrows keys";

    // No acceleration and shots that die after four frames: nobody moves
    // into the star or is hit, so the round stays in play throughout.
    tap(key::C);
    const auto editor = settled(instructions);
    ASSERT_TRUE(editor) << "the parameter editor";
    for (const auto& [letter, value] : {std::pair{key::D, "0"}, std::pair{key::G, "20"}}) {
        tap(letter);
        std::this_thread::sleep_for(200ms);
        for (const char* c = value; *c; ++c) tap(key::digit(*c - '0'));
        tap(key::Enter);
        std::this_thread::sleep_for(200ms);
    }
    tap(key::Enter);
    ASSERT_TRUE(settled(editor)) << "the round";

    // Player 1 turns left (z) and player 2 right (Right arrow), both held
    // while each fires and thrusts eight times, in turn with the other.
    constexpr int kTaps = 8;
    xdotool("keydown " + key::Z);
    xdotool("keydown " + key::Right);
    std::this_thread::sleep_for(200ms);
    for (int i = 0; i < kTaps; ++i) tap(key::D + " " + key::Down + " " + key::F + " " + key::Up);
    std::this_thread::sleep_for(200ms);
    xdotool("keyup " + key::Z);
    xdotool("keyup " + key::Right);
    std::this_thread::sleep_for(300ms);
    const auto play = settled();
    ASSERT_TRUE(play);
    tap(key::Esc);
    const auto result = settled(play);
    ASSERT_TRUE(result) << "the round's result";
    tap(key::Esc);  // ends the match
    ASSERT_TRUE(settled(result)) << "the final screen";
    tap(key::Esc);  // quits
    ASSERT_EQ(wait_for_exit(game, 60s), 0) << slurp(dir.file("stderr.txt"));
    EXPECT_EQ(slurp(dir.file("stderr.txt")), "");

    // The game took every tap, with both rotation bits held around them
    // (the editor's keys come before the first frame of play).
    std::string script = slurp(dir.file("match.txt"));
    const std::string in_play = script.substr(std::min(script.size(), script.find("\nframes ") + 1));
    const std::pair<const char*, const char*> taps[] = {
        {"key 0x2064", "d: player 1 fires"}, {"key 0x2166", "f: player 1 thrusts"},
        {"key 0x8500", "Down: player 2 fires"}, {"key 0x8600", "Up: player 2 thrusts"}};
    for (const auto& [line, what] : taps) EXPECT_EQ(count_lines(in_play, line), kTaps) << what << "\n" << script;
    const std::size_t first_tap = line_at(in_play, "key 0x2064");
    const std::size_t last_tap = in_play.rfind("key 0x8600\n");
    for (const char* turn : {"lctrl", "rctrl"}) {
        const std::size_t held = line_at(in_play, std::string("hold ") + turn);
        const std::size_t let_go = line_at(in_play, std::string("release ") + turn);
        EXPECT_TRUE(held < first_tap && first_tap < last_tap && last_tap < let_go && let_go != std::string::npos)
            << turn << " held around every tap:\n" << script;
    }
    EXPECT_EQ(count_lines(script, "hold lalt") + count_lines(script, "hold ralt"), 0) << script;

    // Replayed headless, the round ends with every shot fired and every
    // thrust spent, and both ships turned.
    const std::size_t esc = line_at(script, "key 0x011B");
    ASSERT_NE(esc, std::string::npos) << script;
    script.insert(esc, "state round.json\n");
    vt::ScratchDir replay;
    const auto run = vt::run_headless(replay, script);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto state = vt::read_json(replay.file("round.json"));
    ASSERT_EQ(state["round_over"], 0) << "still in play when the round was ended";
    for (int p = 0; p < 2; ++p) {
        const auto& player = state["players"][p];
        EXPECT_EQ(player["ammo_left"], 50 - kTaps) << "player " << p + 1;
        EXPECT_EQ(player["fuel_left"], 100 - kTaps) << "player " << p + 1;
    }
    vt::ScratchDir start_dir;
    ASSERT_EQ(vt::run_headless(start_dir, "wait\nkey p\nframes 1\nstate start.json\n").status, 0);
    const auto start_state = vt::read_json(start_dir.file("start.json"));
    for (int p = 0; p < 2; ++p)
        EXPECT_NE(state["players"][p]["dir"], start_state["players"][p]["dir"]) << "player " << p + 1 << " turned";
}

}  // namespace
