// The title and instructions screens, driven through the headless runner.
#include <gtest/gtest.h>

#include <string>

#include "scenario_screens/screen_reading.h"
#include "support/test_support.h"

namespace vt {
namespace {

// The editor's first list line as character cells; seeing it on text row 10 in colour 7 is how
// these tests tell that the editor opened.
const std::string kListLineA = "          A) Game time : 20    ";

// The title screen is photographed, sent keys it must ignore (ESC, both Enters, Ctrl+P, Alt+P,
// Ctrl+C, F1), then photographed again.
TEST(TitleScreen, AnswersOnlyItsOwnKeys) {
    ScratchDir dir;
    const auto run = run_headless(dir,
                                  "wait\n"
                                  "screenshot before.png\n"
                                  "key esc\nkey enter\nkey kp_enter\n"
                                  "key 0x1910\n"  // Ctrl+P
                                  "key 0x1900\n"  // Alt+P
                                  "key 0x2E03\n"  // Ctrl+C
                                  "key 0x3B00\n"  // F1
                                  "wait\n"
                                  "screenshot after.png\n"
                                  "state title.json\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const Picture before = read_png(dir.file("before.png"));
    // Identical palette indices mean no ignored key redrew anything, and frame 0 below means none
    // of them started play.
    EXPECT_EQ(before.indices, read_png(dir.file("after.png")).indices);
    EXPECT_EQ(read_json(dir.file("title.json"))["frame"], 0);

    // The big banner in light blue, the credit in dark blue, the menu line in cyan.
    EXPECT_GT(colour_count(before, 92, 39, 639, 139, 9), 100);
    // Each count only needs to pass a floor, so font shapes are not pinned down, only that their
    // colour fills the region.
    EXPECT_GT(colour_count(before, 138, 140, 639, 175, 1), 30);
    EXPECT_GT(colour_count(before, 108, 455, 639, 479, 3), 100);
}

TEST(TitleScreen, PlaysOrOpensTheEditor) {
    struct Case { const char* key; int open_editor; };
    // Upper and lower case of each letter must act alike.
    for (const Case c : {Case{"P", 0}, Case{"p", 0}, Case{"C", 1}, Case{"c", 1}}) {
        SCOPED_TRACE(c.key);
        ScratchDir dir;
        // Two frames follow the key: play advances the frame to 2, while the editor leaves it at 0
        // because it waits for input.
        const auto run = run_headless(dir, std::string("wait\nkey ") + c.key +
                                               "\nframes 2\nstate s.json\nscreenshot s.png\n");
        ASSERT_EQ(run.status, 0) << run.err;
        const auto state = read_json(dir.file("s.json"));
        EXPECT_EQ(state["open_editor"], c.open_editor);
        if (c.open_editor) {
            EXPECT_EQ(state["frame"], 0);  // the editor waits before any play
            EXPECT_ROW(read_png(dir.file("s.png")), 10, 7, kListLineA);
        } else {
            EXPECT_EQ(state["frame"], 2);
        }
    }
}

TEST(InstructionsScreen, ShowsTheKeyTableAndAnswersOnlyPAndC) {
    struct Case { const char* open; const char* leave; int open_editor; };
    for (const Case c : {Case{"I", "p", 0}, Case{"i", "C", 1}}) {
        SCOPED_TRACE(std::string(c.open) + " then " + c.leave);
        ScratchDir dir;
        // Between the two screenshots come I, i, ESC, Enter and Ctrl+P, none of which may change
        // the page; only the leaving key then sets open_editor.
        const auto run = run_headless(dir, std::string("wait\nkey ") + c.open +
                                               "\nwait\nscreenshot page.png\n"
                                               "key I\nkey i\nkey esc\nkey enter\nkey 0x1910\nwait\n"
                                               "screenshot again.png\n"
                                               "key " + c.leave + "\nframes 2\nstate s.json\n");
        ASSERT_EQ(run.status, 0) << run.err;
        const Picture page = read_png(dir.file("page.png"));
        EXPECT_EQ(page.indices, read_png(dir.file("again.png")).indices);
        EXPECT_EQ(read_json(dir.file("s.json"))["open_editor"], c.open_editor);

        // Text rows are read cell by cell against the game's glyph table, so these strings must
        // match exactly, blanks included.
        EXPECT_ROW(page, 10, 15, "     This game is a 2 player space combat simulator.  The object is very");
        EXPECT_ROW(page, 14, 15, "     liking, creating a different game every time you play!  During play,");
        EXPECT_ROW(page, 15, 15, "     ship control keys are as follows :");
        EXPECT_ROW(page, 18, 6, "          function      left player     right player     method");
        auto run_of = [](int n, char ch) { return std::string(static_cast<std::size_t>(n), ch); };
        // The rule under the headings: blank gaps of 10, 6, 5 and 5 cells before runs of 8, 11, 12
        // and 8 '\xCD' cells.
        EXPECT_ROW(page, 19, 6, run_of(10, ' ') + run_of(8, '\xCD') + run_of(6, ' ') + run_of(11, '\xCD') + run_of(5, ' ') +
                      run_of(12, '\xCD') + run_of(5, ' ') + run_of(8, '\xCD'));
        EXPECT_ROW(page, 20, 14, "          Rotate left   left Ctrl key   Right Alt key    Hold down");
        EXPECT_ROW(page, 24, 14, "          Quit the current round        ESC key          Tap");
        EXPECT_GT(colour_count(page, 152, 440, 639, 470, 3), 100);  // the key line
        EXPECT_GT(colour_count(page, 201, 34, 639, 85, 9), 50);     // the small banner
    }
}

// The title screens come before the generator is seeded; every later
// screen's stars follow the seed.
TEST(StarBackdrop, TitleScreensAlikeUnderAnySeedLaterScreensNot) {
    // One pass through every screen: title, instructions, editor via C, a round started with Enter
    // and ended by ESC, the final screen, then ESC to quit.
    const std::string script =
        "wait\nscreenshot title.png\n"
        "key I\nwait\nscreenshot page.png\n"
        "key C\nwait\nscreenshot editor.png\n"
        "key enter\nframes 2\nkey esc\nwait\nscreenshot round.png\n"
        "key esc\nwait\nscreenshot final.png\n"
        "key esc\n";
    ScratchDir one, two;
    // Two runs of the same script differ only in the seed.
    ASSERT_EQ(run_headless(one, script, {"--seed", "1"}).status, 0);
    ASSERT_EQ(run_headless(two, script, {"--seed", "2"}).status, 0);
    auto same = [&](const char* name) {
        return read_png(one.file(name)).indices == read_png(two.file(name)).indices;
    };
    // The title and instructions pages must match across seeds; the editor, round and final
    // screens must differ.
    EXPECT_TRUE(same("title.png"));
    EXPECT_TRUE(same("page.png"));
    EXPECT_FALSE(same("editor.png"));
    EXPECT_FALSE(same("round.png"));
    EXPECT_FALSE(same("final.png"));
}

}  // namespace
}  // namespace vt
