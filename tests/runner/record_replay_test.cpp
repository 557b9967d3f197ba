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
