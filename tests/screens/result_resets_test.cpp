// What the result screens reset: shots discarded, ship pictures restored,
// scores and clock for a new match. Keys are queued before each call.
#include <gtest/gtest.h>

#include <filesystem>

#include "arena/match_state.h"
#include "arena/shots.h"
#include "platform/keyboard.h"
#include "platform/pictures.h"
#include "screens/results.h"
#include "support/test_support.h"

namespace vm {
namespace {

constexpr std::uint16_t kEsc = 0x011B, kUpperS = 0x1F53, kLowerC = 0x2E63;

class ResultScreens : public ::testing::Test {
protected:
    void SetUp() override {
        reset_match_state();
        clear_keyboard();
        previous_dir_ = std::filesystem::current_path();
        std::filesystem::current_path(data_.path);
        load_pictures();
        original_ = ship_pictures[1][0].bytes;
        // A shot damaged ship 1: its pictures are the damaged set.
        load_damage_pictures("tbh.dat", 1);
        reload_pictures = 1;
        ASSERT_NE(ship_pictures[1][0].bytes, original_);
    }
    void TearDown() override {
        reset_match_state();
        clear_keyboard();
        std::filesystem::current_path(previous_dir_);
    }
    bool pictures_restored() const { return ship_pictures[1][0].bytes == original_; }

private:
    vt::ScratchDir data_;
    std::filesystem::path previous_dir_;
    std::vector<std::uint8_t> original_;
};

Shot* add_shot() { return launch_shot(); }

TEST_F(ResultScreens, DiscardingShotsFreesThemAndGivesBackGameSpeed) {
    params.cpu_speed = 25;
    params.game_speed = 425;  // three shots fired
    for (int i = 0; i < 3; ++i) add_shot();
    discard_shots();
    EXPECT_TRUE(shots_in_flight().empty());
    EXPECT_EQ(params.game_speed, 500);
    discard_shots();  // an empty list changes nothing
    EXPECT_EQ(params.game_speed, 500);
}

TEST_F(ResultScreens, RoundResultRestoresThePicturesAndDiscardsTheShots) {
    time_left = 7;
    add_shot();
    push_key(kEsc);
    show_round_result();
    EXPECT_EQ(reload_pictures, 0);
    EXPECT_TRUE(pictures_restored());
    EXPECT_TRUE(shots_in_flight().empty());
    EXPECT_EQ(time_left, 0);  // ESC ends the match
}

TEST_F(ResultScreens, RoundEndedByTheClockOnlyDiscardsTheShots) {
    time_left = 0;
    add_shot();
    show_round_result();  // no key is read: nothing is queued, and a wait would end the test
    EXPECT_TRUE(shots_in_flight().empty());
    EXPECT_EQ(reload_pictures, 1);
    EXPECT_FALSE(pictures_restored());
}

TEST_F(ResultScreens, FinalResultRestoresPicturesOnlyWhenPlayGoesOn) {
    struct Case { std::uint16_t key; int keep_playing; int open_editor; };
    for (const Case c : {Case{kEsc, 0, 0}, Case{kUpperS, 1, 0}, Case{kLowerC, 1, 1}}) {
        SCOPED_TRACE(c.key);
        load_damage_pictures("tbh.dat", 1);
        reload_pictures = 1;
        players[1].score = 3;
        players[2].score = 2;
        time_left = 0;
        tick_countdown = 17;
        params.game_time = 40;
        push_key(c.key);
        show_final_result();
        EXPECT_EQ(keep_playing, c.keep_playing);
        EXPECT_EQ(open_editor, c.open_editor);
        EXPECT_EQ(reload_pictures, c.keep_playing ? 0 : 1);
        EXPECT_EQ(pictures_restored(), c.keep_playing == 1);
        // A new match starts from nothing; quitting leaves the scores as they stood.
        EXPECT_EQ(players[1].score, c.keep_playing ? 0 : 3);
        EXPECT_EQ(players[2].score, c.keep_playing ? 0 : 2);
        EXPECT_EQ(time_left, c.keep_playing ? 40 : 0);
        EXPECT_EQ(tick_countdown, c.keep_playing ? 125 : 17);
    }
}

}  // namespace
}  // namespace vm
