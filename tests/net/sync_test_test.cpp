// --sync-test: every frame of a long random match is run again from
// several frames back and must give the same checksums, and the match the
// same course, as when played straight through.
#include <gtest/gtest.h>

#include <algorithm>

#include "match_script.h"
#include "support/test_support.h"

namespace {

TEST(SyncTest, ALongRandomMatchRunsTheSameWhenRunAgain) {
    vt::ScratchDir dir;
    const std::string script = vt::random_match_script({.seed = 7, .frames = 8000}) + "state end.json\n";
    const auto plain = vt::run_headless(dir, script, {"--seed", "99"});
    ASSERT_EQ(plain.status, 0) << plain.err;
    const auto expected = vt::read_json(dir.file("end.json"));
    // The match saw what rollback must get right: many blows (one bell
    // each), explosions and new rounds, and thousands of frames.
    EXPECT_GE(std::count(plain.out.begin(), plain.out.end(), '\a'), 10);
    EXPECT_GE(expected["frame"].get<long long>(), 3000);

    for (const char* depth : {"1", "8"}) {
        const auto run = vt::run_headless(dir, script, {"--seed", "99", "--sync-test", depth});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.err.find("sync test passed"), std::string::npos) << run.err;
        EXPECT_EQ(run.out, plain.out) << "a frame run again rang the bell";
        EXPECT_EQ(vt::read_json(dir.file("end.json")), expected) << depth;
    }
}

TEST(SyncTest, AskedForOutsideTheRunnerOrOutOfRangeIsRefused) {
    vt::ScratchDir dir;
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--sync-test", "8"}, {"--headless", "--script", "x", "--sync-test", "0"},
             {"--headless", "--script", "x", "--sync-test", "61"}}) {
        const auto run = vt::run_game(dir, args);
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_NE(run.err.find("--sync-test"), std::string::npos) << run.err;
    }
}

}  // namespace
