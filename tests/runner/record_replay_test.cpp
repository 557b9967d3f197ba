// A recorded match replays to the same state.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/test_support.h"

namespace {

TEST(RecordReplay, ARecordedScriptReplaysToTheSameState) {
    vt::ScratchDir dir;
    const std::string played =
        "key p\nframes 3\nhold lctrl\nkey d\nframes 10\nkey f\nrelease lctrl\nhold ralt\nkey F11\n"
        "frames 40\nrelease ralt\nkey F12\nframes 30\nkey esc\nwait\nkey enter\nframes 25\nkey d\n"
        "frames 5\nkey esc\nwait\nkey esc\nwait\n";
    const auto first = vt::run_headless(dir, played + "state played.json\n", {"--seed", "4242", "--record", "rec.txt"});
    ASSERT_EQ(first.status, 0) << first.err;

    std::ifstream in(dir.file("rec.txt"));
    std::stringstream recording;
    recording << in.rdbuf();
    EXPECT_NE(recording.str().find("seed 4242\n"), std::string::npos) << recording.str();

    // No --seed this time: the recording carries it.
    const auto second = vt::run_headless(dir, recording.str() + "wait\nstate replayed.json\n");
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(vt::read_json(dir.file("played.json")), vt::read_json(dir.file("replayed.json")));
    EXPECT_EQ(first.out, second.out);  // the same bells, the same farewell
}

}  // namespace

namespace {

std::string slurp(const vt::fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Typed lines are input too: parameters set in the editor by `line` reach
// the recording, so it replays the same match, not a default one.
TEST(RecordReplay, LinesTypedInTheEditorAreRecorded) {
    vt::ScratchDir dir;
    const std::string played =
        "key c\nwait\nkey a\nline 7\nkey b\nline 3\nkey j\nline 0.5\nkey enter\nframes 20\nkey d\n"
        "frames 30\nkey d\nframes 5\nwait\nstate played.json\n";
    const auto first = vt::run_headless(dir, played, {"--seed", "99", "--record", "rec.txt"});
    ASSERT_EQ(first.status, 0) << first.err;
    const std::string recording = slurp(dir.file("rec.txt"));
    EXPECT_NE(recording.find("line 7\n"), std::string::npos) << recording;

    const auto second = vt::run_headless(dir, recording + "state replayed.json\n");
    ASSERT_EQ(second.status, 0) << second.err;
    const auto played_state = vt::read_json(dir.file("played.json"));
    EXPECT_EQ(played_state["params"]["game_time"], 7);
    EXPECT_EQ(played_state["players"][0]["ammo_left"], 1);
    EXPECT_EQ(played_state, vt::read_json(dir.file("replayed.json")));
}

}  // namespace
