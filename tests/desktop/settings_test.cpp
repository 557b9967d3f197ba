// The settings file: the written default reads back as its layout, key
// lines rebind, and every mistake is named with its line; the program
// refuses a bad file with one line and status 2 before anything runs.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/settings.h"
#include "support/test_support.h"

namespace vm {
namespace {

using K = PhysicalKey;
using A = PlayAction;

// The layout a settings text gives, or its error.
std::string layout_from(const std::string& text, KeyLayout& layout) {
    // Parses the text and stops at its first error. The layout named by a keys line, or the
    // standard one without it, is the base that apply_bindings rebinds into layout. It returns
    // apply_bindings' error or an empty string.
    SettingsFile file;
    if (std::string error = read_settings(text, file); !error.empty()) return error;
    const KeyLayout& base = file.keys ? *built_in_layout(*file.keys) : standard_layout();
    return apply_bindings(base, file.bindings, layout);
}

TEST(Settings, TheWrittenDefaultsReadBackAsTheirLayout) {
    // For each built-in layout, the text written as default must parse without error, name that
    // layout, leave every other setting at its default and rebuild exactly that layout.
    for (const char* name : {"standard", "arrows"}) {
        const std::string text = default_settings_text(name);
        SettingsFile file;
        ASSERT_EQ(read_settings(text, file), "") << text;
        EXPECT_EQ(file.keys, name);
        EXPECT_EQ(file.smooth, false);
        EXPECT_EQ(file.fullscreen, false);
        EXPECT_EQ(file.mute, false);
        EXPECT_EQ(file.cpu, 0u);
        EXPECT_EQ(file.cpu_level, "normal");
        KeyLayout layout;
        ASSERT_EQ(layout_from(text, layout), "");
        EXPECT_TRUE(layout == *built_in_layout(name)) << name;
    }
}

TEST(Settings, KeyLinesRebindTheirActionOnly) {
    KeyLayout layout;
    // Names match regardless of case, one line may list several keys separated by spaces, and #
    // starts a comment either on its own line or after a value.
    ASSERT_EQ(layout_from("# two players, one keyboard\n"
                          "keys = arrows\n"
                          "p2_fire = rshift kp_0   # either\n"
                          "P1_ROTATE_LEFT = Q\n"
                          "smooth = yes\n",
                          layout),
              "");
    EXPECT_EQ(layout.keys_for(A::Fire2), (std::vector<K>{K::ShiftRight, K::Numpad0}));
    EXPECT_EQ(layout.keys_for(A::RotateLeft1), std::vector<K>{K::Q});
    // Listing keys for an action replaces its old ones. Arrows gave p2_fire the down arrow and
    // p1_rotate_left z, and both keys are now unbound.
    EXPECT_EQ(layout.of(K::ArrowDown), A::None) << "the old key is let go";
    EXPECT_EQ(layout.of(K::Z), A::None);
    EXPECT_EQ(layout.keys_for(A::Thrust2), std::vector<K>{K::ArrowUp}) << "the rest stays arrows";

    // A key can move to another action when that action gets other keys.
    ASSERT_EQ(layout_from("p1_rotate_left = ralt\np2_rotate_left = lctrl\n", layout), "");
    EXPECT_EQ(layout.of(K::AltRight), A::RotateLeft1);
    EXPECT_EQ(layout.of(K::ControlLeft), A::RotateLeft2);
}

TEST(Settings, MistakesAreNamedWithTheirLine) {
    struct Bad {
        std::string text;
        std::string error;
    };
    // Each error begins with the line number and a colon, and blank lines are counted. A duplicate
    // points back to the line that first set it. A key line that leaves another action keyless is
    // reported on its own line even when later lines are fine. A byte-order mark does not become
    // part of the name, control bytes are echoed escaped, and a long name is cut to 60 characters
    // and an ellipsis.
    const Bad cases[] = {
        {"\n\nvolume = 3\n", "3: unknown setting \"volume\""},
        {"p1_fire = d\np2_fire = f13\n", "2: unknown key \"f13\""},
        {"keys = qwerty\n", "1: unknown key layout \"qwerty\""},
        {"p1_fire d\n", "1: expected 'name = value'"},
        {"p2_thrust =\n", "1: p2_thrust needs at least one key"},
        {"p2_fire = enter\n", "1: enter is needed by the menus"},
        {"p2_fire = d\n", "1: d is needed by the menus; it can only be p1_fire"},
        {"p2_fire = 5\n", "1: 5 is needed by the menus"},
        {"p1_thrust = f10\n", "1: f10 is the window's fullscreen key"},
        {"p1_fire = capslock\n", "1: capslock is a lock key"},
        {"p1_fire = q\np2_fire = kp_1 q\n", "2: q is already p1_fire on line 1"},
        {"p1_fire = q\np1_fire = w\n", "2: p1_fire is already set on line 1"},
        {"p1_fire = q\nkeys = arrows\n", "2: keys must come before the key lines"},
        {"mute = maybe\n", "1: mute takes yes or no"},
        {"cpu = 3\n", "1: cpu takes 1, 2, both or none, not \"3\""},
        {"cpu = 1\ncpu_level = easy\ncpu = 2\n", "3: cpu is already set on line 1"},
        {"cpu_level = expert\n", "1: cpu_level takes easy, normal or hard"},
        {"p2_fire = f12\n", "1: p2_thrust has no key left"},
        {"p2_thrust = f11\np1_fire = q\n", "1: p2_fire has no key left"},
        {"smooth = yes\nmute = no\nsmooth = no\n", "3: smooth is already set on line 1"},
        {"keys = arrows\nkeys = arrows\n", "2: keys is already set on line 1"},
        {"\xEF\xBB\xBFvolume = 3\n", "1: unknown setting \"volume\""},  // the mark is not part of the name
        {"p1_fire = \x1B]0;title\x07\n", "1: unknown key \"\\x1B]0;title\\x07\""},
        // Only a short excerpt of a long name is repeated.
        {std::string(500, 'x') + " = 1\n", "1: unknown setting \"" + std::string(60, 'x') + "...\"\n"},
    };
    for (const auto& c : cases) {
        KeyLayout layout;
        const std::string error = layout_from(c.text, layout);
        // A starts-with test on the error plus a newline. Most cases allow trailing detail, while
        // an expectation ending in a newline, as in the long-name case, demands the error end
        // there.
        EXPECT_EQ((error + "\n").rfind(c.error, 0), 0u) << c.text << "gave: " << error;
    }
}

TEST(Settings, DefaultPathFollowsXdgThenHome) {
    // Both variables are saved first and restored at the end only if they were set. A variable
    // missing before the test is left unset by the unsetenv calls.
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    const std::string saved_xdg = xdg ? xdg : "", saved_home = home ? home : "";
    setenv("XDG_CONFIG_HOME", "/x", 1);
    setenv("HOME", "/h", 1);
    // XDG_CONFIG_HOME wins over HOME. Without it the path falls back to .config under HOME, and
    // with neither there is no path.
    EXPECT_EQ(default_settings_path(), "/x/velmoran/settings.cfg");
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(default_settings_path(), "/h/.config/velmoran/settings.cfg");
    unsetenv("HOME");
    EXPECT_EQ(default_settings_path(), "");
    if (xdg) setenv("XDG_CONFIG_HOME", saved_xdg.c_str(), 1);
    if (home) setenv("HOME", saved_home.c_str(), 1);
}

std::string slurp(const vt::fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(SettingsOnTheCommandLine, WriteConfigWritesOnceAndTheFileIsAccepted) {
    vt::ScratchDir dir;
    // --write-config writes the default text for the given --keys layout at cfg/arrows.cfg and
    // names that path on standard output.
    const auto first = vt::run_headless(dir, "", {"--write-config", "cfg/arrows.cfg", "--keys", "arrows"});
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_NE(first.out.find("cfg/arrows.cfg"), std::string::npos) << first.out;
    EXPECT_EQ(slurp(dir.file("cfg/arrows.cfg")), default_settings_text("arrows"));

    dir.write("cfg/arrows.cfg", "p1_fire = q\n");
    const auto again = vt::run_headless(dir, "", {"--write-config", "cfg/arrows.cfg"});
    // An existing file is not replaced: status 1, unlike the 2 of a bad file or command line, and
    // its contents stay as they were.
    EXPECT_EQ(again.status, 1);
    EXPECT_EQ(again.err, "velmoran: cfg/arrows.cfg exists; not overwritten\n");
    EXPECT_EQ(slurp(dir.file("cfg/arrows.cfg")), "p1_fire = q\n") << "left as it was";
}

TEST(SettingsOnTheCommandLine, ABadFileStopsWithItsLineAndStatusTwo) {
    vt::ScratchDir dir;
    dir.write("bad.cfg", "keys = standard\n\np2_fire = esc\n");
    const auto bad = vt::run_headless(dir, "key p\nwait\n", {"--config", "bad.cfg"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.err, "velmoran: bad.cfg:3: esc is needed by the menus\n");
    EXPECT_EQ(bad.out, "") << "nothing ran";

    const auto missing = vt::run_headless(dir, "", {"--config", "none.cfg"});
    EXPECT_EQ(missing.status, 2);
    // The system's error text follows the file name.
    EXPECT_EQ(missing.err, "velmoran: cannot read settings none.cfg: No such file or directory\n");

    const auto unknown = vt::run_headless(dir, "", {"--keys", "dvorak"});
    EXPECT_EQ(unknown.status, 2);
    // An unknown --keys value is refused with status 2 and the usage form for --keys.
    EXPECT_NE(unknown.err.find("--keys standard|arrows"), std::string::npos) << unknown.err;
}

// The instructions page with another layout differs from the usual page in
// the four rows of play keys alone.
TEST(SettingsOnTheCommandLine, TheInstructionsPageShowsTheKeysInUse) {
    vt::ScratchDir dir;
    // The arrows layout plus a p2_fire key line, so the page must show both a built-in layout's
    // keys and a rebinding.
    dir.write("keys.cfg", "keys = arrows\np2_fire = kp_0\n");
    const std::string script = "wait\nkey i\nwait\nscreenshot page.png\n";
    // The same script without a config gives the usual page. Its screenshot is renamed so the
    // second run cannot overwrite it.
    ASSERT_EQ(vt::run_headless(dir, script).status, 0);
    std::filesystem::rename(dir.file("page.png"), dir.file("usual.png"));
    const auto run = vt::run_headless(dir, script, {"--config", "keys.cfg"});
    ASSERT_EQ(run.status, 0) << run.err;

    const vt::Picture usual = vt::read_png(dir.file("usual.png"));
    const vt::Picture page = vt::read_png(dir.file("page.png"));
    int top = page.height, bottom = -1, differing = 0;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x)
            if (page.at(x, y) != usual.at(x, y)) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                ++differing;
            }
    // top and bottom start outside the picture, so with no differing pixel the row checks below
    // would still pass. This count is what fails an unchanged page.
    EXPECT_GT(differing, 100);
    // The rows are text rows 19 to 22 of 16 pixels.
    EXPECT_GE(top, 19 * 16);
    // Text rows 19 to 22 of 16 pixels are pixel rows 304 through 367, and every differing pixel
    // must lie there.
    EXPECT_LT(bottom, 23 * 16);
}

}  // namespace
}  // namespace vm
