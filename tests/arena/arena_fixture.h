#pragma once
// A fresh match on a black playfield, for tests that call the round's
// operations directly. The pictures are left empty (put_image then draws
// nothing) unless a test loads them.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "arena/match_state.h"
#include "arena/playfield.h"
#include "platform/graphics.h"
#include "platform/pictures.h"
#include "support/test_support.h"

namespace vm {

class ArenaTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_match_state();
        fill_direction_tables();
        ammo_scale = 4.0f;
        fuel_scale = 2.0f;
        for (int p = 1; p <= 2; ++p) {
            players[p].ammo_left = params.ammo;
            players[p].fuel_left = params.fuel;
            for (auto& picture : ship_pictures[p]) picture.bytes.clear();
            for (auto& picture : exhaust_pictures[p]) picture.bytes.clear();
        }
        set_video_mode(18);
        use_playfield_clip();
    }
    void TearDown() override {
        reset_match_state();
        if (!previous_dir_.empty()) std::filesystem::current_path(previous_dir_);
    }

    // Runs the rest of the test among the built data files, with the real pictures loaded.
    void use_game_data() {
        previous_dir_ = std::filesystem::current_path();
        std::filesystem::current_path(data_.path);
        load_pictures();
    }

    static void place(int p, int x, int y) {
        players[p].pos_x.place(static_cast<int16>(x));
        players[p].pos_y.place(static_cast<int16>(y));
        players[p].drawn_x = static_cast<int16>(x);
        players[p].drawn_y = static_cast<int16>(y);
    }

    static std::vector<std::uint8_t> screen() {
        const std::uint8_t* p = screen_pixels();
        return {p, p + kScreenWidth * kScreenHeight};
    }

private:
    vt::ScratchDir data_;
    std::filesystem::path previous_dir_;
};

}  // namespace vm
