// The parameter editor, driven through the headless runner: opened with C
// on the title screen, a few keys and typed lines, then Enter to play.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "scenario_screens/screen_reading.h"
#include "support/test_support.h"

namespace vt {
namespace {

struct Field { const char* label; const char* json; double initial; };
// A to J in list order.
const Field kFields[] = {
    {"Game time", "game_time", 20},    {"Ammo", "ammo", 50},
    {"Fuel", "fuel", 100},             {"Acceleration", "acceleration", 90},
    {"Maximum speed", "max_speed", 1280}, {"Shot speed", "shot_speed", 256},
    {"Shot duration", "shot_duration", 350}, {"Game speed", "game_speed", 500},
    {"CPU speed", "cpu_speed", 25},    {"Shot power", "shot_power", 1.0},
};

std::string list_line(int index, double value) {
    char text[80];
    if (index == 9)
        std::snprintf(text, sizeof text, "          J) Shot power : %4.2f     ", value);
    else
        std::snprintf(text, sizeof text, "          %c) %s : %d    ", 'A' + index, kFields[index].label,
                      static_cast<int>(value));
    return text;
}

struct EditorRun {
    nlohmann::json state;  // while the editor still waits for a key
    Picture screen;
};

// `edits` runs on the editor's list, opened from the title screen.
EditorRun run_editor(const std::string& edits) {
    ScratchDir dir;
    const auto run = run_headless(dir, "wait\nkey C\nwait\n" + edits + "wait\nstate s.json\nscreenshot s.png\n");
    EXPECT_EQ(run.status, 0) << run.err;
    return {read_json(dir.file("s.json")), read_png(dir.file("s.png"))};
}

std::string keys_and_lines(char letter, const std::vector<std::string>& lines) {
    std::string script = "key " + letter_key(letter) + "\n";
    for (const auto& l : lines) script += "line " + l + "\n";
    return script;
}

TEST(ParameterEditor, AppliesTheLimitsAfterReading) {
    struct Case { char letter; std::vector<std::string> lines; double stored; };
    const Case cases[] = {
        {'D', {"1500"}, 999},  {'D', {"-5"}, 0},       {'E', {"3000"}, 2999},  {'E', {"-1"}, 0},
        {'H', {"12000"}, 9999}, {'H', {"-3"}, 0},      {'I', {"600"}, 499},    {'I', {"-7"}, 0},
        {'J', {"0"}, 0.01f},   {'J', {"3.5"}, 2.0},    {'J', {"-1"}, 0.01f},
        {'A', {"0"}, 1},       {'A', {"1000"}, 999},   {'B', {"0"}, 1},        {'B', {"1000"}, 999},
        {'C', {"-4"}, 1},      {'C', {"1000"}, 999},   {'F', {"-1"}, 0},       {'F', {"10000"}, 9999},
        {'G', {"0"}, 1},       {'G', {"10000"}, 9999},
        // Beyond 16 bits a value saturates; wrapping would give 4464 and 1.
        {'H', {"70000"}, 9999}, {'F', {"65537"}, 9999}, {'D', {"-70000"}, 0},
        // Within the limits a value is kept, and a shorter one wipes the longer digits.
        {'E', {"5"}, 5},       {'J', {"1.5"}, 1.5},
        // Lower case works like the capital.
        {'d', {"55"}, 55},     {'j', {"0.25"}, 0.25},
        // Blank lines are skipped; the first line with a value counts.
        {'D', {"", "   ", "77"}, 77},
        // A line not beginning with a number leaves the field; the rest of a line is dropped.
        {'D', {"abc"}, 90},    {'J', {"x2"}, 1.0},     {'D', {"12abc"}, 12},   {'J', {"0.5 1.5"}, 0.5},
    };
    for (const Case& c : cases) {
        const int index = (c.letter | 0x20) - 'a';
        SCOPED_TRACE(std::string(1, c.letter) + " " + c.lines.back());
        const EditorRun run = run_editor(keys_and_lines(c.letter, c.lines));
        EXPECT_FLOAT_EQ(run.state["params"][kFields[index].json].get<float>(), static_cast<float>(c.stored));
        // Every other field keeps its value.
        for (int i = 0; i < 10; ++i) {
            if (i == index) continue;
            EXPECT_FLOAT_EQ(run.state["params"][kFields[i].json].get<float>(), kFields[i].initial);
        }

        std::string shown = list_line(index, c.stored);
        shown.resize(std::max(shown.size(), list_line(index, kFields[index].initial).size()), ' ');
        EXPECT_ROW(run.screen, 10 + index, 7, shown);
        EXPECT_ROW(run.screen, 25, 4, std::string(76, ' '));  // the prompt row is cleared
    }
}

TEST(ParameterEditor, ALineThatIsNoNumberNeverSpoilsTheNextReading) {
    const EditorRun run = run_editor(keys_and_lines('D', {"12abc"}) + keys_and_lines('E', {"x7"}) +
                                     keys_and_lines('H', {"300"}));
    EXPECT_EQ(run.state["params"]["acceleration"], 12);
    EXPECT_EQ(run.state["params"]["max_speed"], 1280);
    EXPECT_EQ(run.state["params"]["game_speed"], 300);
}

TEST(ParameterEditor, OtherKeysOnlyRedrawTheList) {
    // A digit, K, k, ESC, x, then F1 (character 0, passed over) followed by D.
    const EditorRun run = run_editor("key 0x0635\nkey 0x254B\nkey 0x256B\nkey esc\nkey 0x2D78\n"
                                     "key 0x3B00\nkey 0x2044\nline 5\n");
    EXPECT_EQ(run.state["frame"], 0);  // ESC did not leave the editor
    for (int i = 0; i < 10; ++i) {
        const double expected = i == 3 ? 5 : kFields[i].initial;
        EXPECT_FLOAT_EQ(run.state["params"][kFields[i].json].get<float>(), expected) << kFields[i].json;
        std::string shown = list_line(i, expected);
        shown.resize(list_line(i, kFields[i].initial).size(), ' ');
        EXPECT_ROW(run.screen, 10 + i, 7, shown);
    }
}

TEST(ParameterEditor, ShowsEachPromptOnRow25) {
    ScratchDir dir;
    std::string script = "wait\nkey C\nwait\nscreenshot list.png\n";
    for (int i = 0; i < 10; ++i) {
        const char letter = static_cast<char>('A' + i);
        script += "key " + letter_key(letter) + "\nwait\nscreenshot prompt" + letter + ".png\nline 1\n";
    }
    ASSERT_EQ(run_headless(dir, script).status, 0);

    const Picture list = read_png(dir.file("list.png"));
    for (int i = 0; i < 10; ++i) EXPECT_ROW(list, 10 + i, 7, list_line(i, kFields[i].initial));
    EXPECT_GT(colour_count(list, 152, 440, 639, 470, 3), 100);  // "Press letter to change ..."
    EXPECT_GT(colour_count(list, 201, 34, 639, 85, 9), 50);     // the small banner

    for (int i = 0; i < 10; ++i) {
        const char letter = static_cast<char>('A' + i);
        const Picture prompt = read_png(dir.file(std::string("prompt") + letter + ".png"));
        const std::string text = std::string(10, ' ') + kFields[i].label + " : ";
        EXPECT_ROW(prompt, 25, 4, text + std::string(76 - text.size(), ' '));
    }
}

TEST(ParameterEditor, EnterAloneLeavesWithEverythingAsItWas) {
    ScratchDir dir;
    ASSERT_EQ(run_headless(dir, "wait\nkey C\nwait\nkey enter\nframes 2\nstate after.json\n").status, 0);
    const auto after = read_json(dir.file("after.json"));
    EXPECT_EQ(after["frame"], 2);
    EXPECT_EQ(after["time_left"], 20);
    EXPECT_FLOAT_EQ(after["ammo_scale"].get<float>(), 4.0f);
    EXPECT_FLOAT_EQ(after["fuel_scale"].get<float>(), 2.0f);
    for (const Field& f : kFields) EXPECT_FLOAT_EQ(after["params"][f.json].get<float>(), f.initial);
}

TEST(ParameterEditor, TheNextMatchUsesTheNewTimeAmmoAndFuel) {
    ScratchDir dir;
    const auto result = run_headless(dir,
                                     "wait\nkey C\nwait\n" + keys_and_lines('A', {"30"}) + keys_and_lines('B', {"3"}) +
                                         keys_and_lines('C', {"80"}) +
                                         "key enter\nframes 2\nstate s.json\nscreenshot s.png\n");
    ASSERT_EQ(result.status, 0) << result.err;
    const auto state = read_json(dir.file("s.json"));
    EXPECT_EQ(state["time_left"], 30);
    EXPECT_FLOAT_EQ(state["ammo_scale"].get<float>(), static_cast<float>(200.0 / 3));
    EXPECT_FLOAT_EQ(state["fuel_scale"].get<float>(), 2.5f);
    for (const auto& p : state["players"]) {
        EXPECT_EQ(p["ammo_left"], 3);
        EXPECT_EQ(p["fuel_left"], 80);
    }
    // The gauges are laid out with the truncated scales: 66 x 3 and 2 x 80
    // pixels past the first, from the outer ends inward.
    const Picture screen = read_png(dir.file("s.png"));
    auto lit = [&](int x, int y) { return screen.at(x, y) != 0; };
    EXPECT_TRUE(lit(80 + 198, 461));
    EXPECT_FALSE(lit(80 + 199, 461));
    EXPECT_TRUE(lit(540 - 198, 461));
    EXPECT_FALSE(lit(540 - 199, 461));
    EXPECT_TRUE(lit(80 + 160, 473));
    EXPECT_FALSE(lit(80 + 161, 473));
    EXPECT_TRUE(lit(540 - 160, 473));
    EXPECT_FALSE(lit(540 - 161, 473));
}

}  // namespace
}  // namespace vt
