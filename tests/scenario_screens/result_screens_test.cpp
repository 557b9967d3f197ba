// The round-result and final-score screens, driven through the headless
// runner.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "arena/random.h"
#include "scenario_screens/screen_reading.h"
#include "support/test_support.h"

namespace vt {
namespace {

// Is the round-result screen up? "Scores :" in light red at (243,195) and
// the key line in cyan at (150,440).
bool shows_round_result(const Picture& s) {
    return colour_count(s, 243, 195, 420, 225, 12) > 50 && colour_count(s, 150, 440, 520, 460, 3) > 100;
}

// Is the final-score screen up? "Final Scores :" at (208,150), the key line at (78,440).
bool shows_final_result(const Picture& s) {
    return colour_count(s, 208, 150, 440, 180, 12) > 50 && colour_count(s, 78, 440, 639, 460, 3) > 100 &&
           colour_count(s, 243, 195, 420, 225, 12) < 5;
}

// Both ships are shown with heading 0 at (105, y) and (505, y).
void expect_ships_at(const Picture& s, int y) {
    EXPECT_GT(22 * 22 - colour_count(s, 105, y, 126, y + 21, 0), 10);
    EXPECT_GT(22 * 22 - colour_count(s, 505, y, 526, y + 21, 0), 10);
}

TEST(RoundResult, EscInPlayShowsTheScoresAndEnterStartsAFreshRound) {
    ScratchDir dir;
    const auto run = run_headless(dir,
                                  "key p\nframes 2\n"
                                  "key d\nframes 1\nkey f\nframes 1\n"
                                  "state spent.json\n"
                                  "key esc\nwait\n"
                                  "state result.json\nscreenshot result.png\n"
                                  "key kp_enter\nkey 0x1C0A\nkey 0x1C00\nkey s\nkey c\nwait\n"  // Ctrl+Enter, Alt+Enter
                                  "screenshot still.png\n"
                                  "key enter\nframes 2\nstate next.json\n");
    ASSERT_EQ(run.status, 0) << run.err;

    const auto spent = read_json(dir.file("spent.json"));
    ASSERT_EQ(spent["players"][0]["ammo_left"], 49);
    ASSERT_EQ(spent["players"][0]["fuel_left"], 99);
    ASSERT_EQ(spent["shots"].size(), 1u);

    // The shot still in flight is discarded and gives its game_speed back.
    const auto result = read_json(dir.file("result.json"));
    EXPECT_EQ(result["round_over"], 1);
    EXPECT_EQ(result["time_left"], 20);
    EXPECT_TRUE(result["shots"].empty());
    EXPECT_EQ(result["params"]["game_speed"], 500);

    const Picture screen = read_png(dir.file("result.png"));
    EXPECT_TRUE(shows_round_result(screen));
    EXPECT_GT(colour_count(screen, 100, 300, 140, 335, 4), 20);  // the scores
    EXPECT_GT(colour_count(screen, 500, 300, 540, 335, 4), 20);
    expect_ships_at(screen, 250);
    EXPECT_EQ(screen.indices, read_png(dir.file("still.png")).indices);  // other keys changed nothing

    const auto next = read_json(dir.file("next.json"));
    EXPECT_GT(next["frame"], result["frame"]);
    EXPECT_EQ(next["round_over"], 0);
    EXPECT_EQ(next["time_left"], 20);
    for (const auto& p : next["players"]) {
        EXPECT_EQ(p["ammo_left"], 50);
        EXPECT_EQ(p["fuel_left"], 100);
    }
}

// The first seed whose first round starts ship `player` in line with the
// star (its start y is the round's first random draw for ship 1, the
// second for ship 2) and the other ship well away from it.
std::uint32_t seed_lining_up(int player) {
    for (std::uint32_t seed = 1;; ++seed) {
        vm::seed_random(seed);
        const int y1 = static_cast<int>(vm::next_random() * (405.0 / 32767));
        const int y2 = static_cast<int>(vm::next_random() * (405.0 / 32767));
        const int mine = player == 1 ? y1 : y2, other = player == 1 ? y2 : y1;
        if (mine >= 213 && mine <= 227 && (other < 180 || other > 260)) return seed;
    }
}

TEST(FinalResult, NamesTheWinnerAndSStartsAFreshMatch) {
    // A ship thrust into the star gives the other player the point.
    const std::string thrust4 = "frames 1\nkey THRUST\nframes 1\nkey THRUST\nframes 1\nkey THRUST\nframes 1\nkey THRUST\n";
    auto thrusting = [&](const char* key) {
        std::string s = thrust4;
        for (std::size_t at; (at = s.find("THRUST")) != std::string::npos;) s.replace(at, 6, key);
        return s + "frames 3000\n";
    };
    struct Case { const char* name; std::uint32_t seed; std::string play; int score1, score2; };
    const Case cases[] = {
        {"left wins", seed_lining_up(2), thrusting("F12"), 1, 0},
        {"right wins", seed_lining_up(1), thrusting("f"), 0, 1},
        {"draw", 1, "frames 2\nkey esc\nwait\n", 0, 0},
    };
    int verdict_x[3] = {};
    for (int i = 0; i < 3; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const auto run = run_headless(dir,
                                      "key p\n" + c.play +
                                          "state round.json\n"
                                          "key esc\nwait\nstate final.json\nscreenshot final.png\n"
                                          "key S\nframes 2\nstate again.json\n",
                                      {"--seed", std::to_string(c.seed)});
        ASSERT_EQ(run.status, 0) << run.err;
        const auto round = read_json(dir.file("round.json"));
        EXPECT_EQ(round["round_over"], 1);
        EXPECT_GT(round["time_left"], 0);  // ended by the crash or ESC, not the clock

        const auto final_state = read_json(dir.file("final.json"));
        EXPECT_EQ(final_state["time_left"], 0);
        EXPECT_EQ(final_state["players"][0]["score"], c.score1);
        EXPECT_EQ(final_state["players"][1]["score"], c.score2);
        const Picture screen = read_png(dir.file("final.png"));
        EXPECT_TRUE(shows_final_result(screen));
        expect_ships_at(screen, 200);
        EXPECT_GT(colour_count(screen, 100, 250, 140, 285, 4), 20);  // the scores
        EXPECT_GT(colour_count(screen, 500, 250, 540, 285, 4), 20);
        verdict_x[i] = leftmost_column(screen, 100, 330, 639, 365, 5);

        const auto again = read_json(dir.file("again.json"));
        EXPECT_EQ(again["keep_playing"], 1);
        EXPECT_EQ(again["open_editor"], 0);
        EXPECT_EQ(again["players"][0]["score"], 0);
        EXPECT_EQ(again["players"][1]["score"], 0);
        EXPECT_EQ(again["time_left"], 20);
        EXPECT_EQ(again["tick_countdown"], 125 - 2);  // reset to 5 x cpu_speed, then two frames
        EXPECT_EQ(again["round_over"], 0);
    }
    // The verdicts start with no blank (right), one (left) and seven (draw).
    EXPECT_GE(verdict_x[1], 100);
    EXPECT_GT(verdict_x[0], verdict_x[1]);
    EXPECT_GT(verdict_x[2], verdict_x[0] + 5 * (verdict_x[0] - verdict_x[1]));
}

TEST(FinalResult, ChoosesTheNextStepByFullKeyCodes) {
    struct Case { const char* key; int keep_playing; int open_editor; };
    for (const Case c : {Case{"S", 1, 0}, Case{"s", 1, 0}, Case{"C", 1, 1}, Case{"c", 1, 1}, Case{"esc", 0, 0}}) {
        SCOPED_TRACE(c.key);
        ScratchDir dir;
        const auto run = run_headless(dir,
                                      "key p\nframes 2\nkey esc\nwait\nkey esc\nwait\n"
                                      "state final.json\nscreenshot final.png\n"
                                      "key kp_enter\nkey enter\nkey 0x1F13\nkey 0x1F00\nkey 0x2E03\nkey 0x2E00\nwait\n"
                                      "screenshot still.png\n"
                                      "key " + std::string(c.key) + "\nframes 2\nstate next.json\nscreenshot next.png\n");
        ASSERT_EQ(run.status, 0) << run.err;
        const Picture final_screen = read_png(dir.file("final.png"));
        EXPECT_TRUE(shows_final_result(final_screen));
        EXPECT_EQ(final_screen.indices, read_png(dir.file("still.png")).indices);

        if (!c.keep_playing) {  // straight to the farewell: nothing after it
            EXPECT_FALSE(fs::exists(dir.file("next.json")));
            EXPECT_EQ(run.out, kFarewell);
            continue;
        }
        const auto final_state = read_json(dir.file("final.json"));
        const auto next = read_json(dir.file("next.json"));
        EXPECT_EQ(next["keep_playing"], c.keep_playing);
        EXPECT_EQ(next["open_editor"], c.open_editor);
        const Picture screen = read_png(dir.file("next.png"));
        if (c.open_editor) {
            EXPECT_ROW(screen, 10, 7, "          A) Game time : 20    ");
            EXPECT_EQ(next["frame"], final_state["frame"]);  // still in the editor
        } else {
            EXPECT_GT(next["frame"], final_state["frame"]);  // the next match is under way
        }
    }
}

TEST(FinalResult, FollowsTheLastFrameWhenTheClockRunsOut) {
    // A one-tick match; a shot fired just before the tick is still in flight.
    ScratchDir dir;
    const auto run = run_headless(dir,
                                  "wait\nkey C\nwait\nkey " + letter_key('A') + "\nline 1\nkey enter\n"
                                  "frames 110\nkey d\nframes 5\nstate firing.json\n"
                                  "wait\nstate final.json\nscreenshot final.png\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(read_json(dir.file("firing.json"))["shots"].size(), 1u);
    const auto state = read_json(dir.file("final.json"));
    EXPECT_EQ(state["time_left"], 0);
    EXPECT_TRUE(state["shots"].empty());
    EXPECT_EQ(state["params"]["game_speed"], 500);
    EXPECT_TRUE(shows_final_result(read_png(dir.file("final.png"))));
}

}  // namespace
}  // namespace vt
