// Frames of play and saved states, headless, timed by wall and CPU clock.
//
// BM_Frame/N: one frame of play with N shots in flight. The ships stand
// still away from the shots' lanes, and the shots fly level across the
// playfield above them, wrapping forever, so every frame does the same
// work: two ship redraws, five steps of every shot, the input, ship
// motion and the clock. The clock is wound back and the shots' lives
// renewed every 256 frames, so the round stays in play with the clock
// between 999 and 1 for the whole measurement (checked at the end).
//
// BM_SaveFrameRestore: save the whole state, one frame with 20 shots, and
// restore (a rollback's smallest step; subtract BM_Frame/20 for save and
// restore alone). BM_SaveRestoreWhole: the same with every screen tile
// copied both ways (a snapshot never saved into before). BM_Rollback8:
// restore a state saved 8 frames earlier and run those 8 frames again
// with 20 shots.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "arena/game_state.h"
#include "arena/match_state.h"
#include "arena/round_loop.h"
#include "arena/round_setup.h"
#include "arena/shots.h"
#include "platform/data_files.h"
#include "platform/fonts.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/pictures.h"

namespace {

constexpr int kShotLife = 32000;
constexpr int kWindBack = 256;

void prepare_round(int shots) {
    static bool loaded = false;
    if (!loaded) {
        vm::set_data_folder(VELMORAN_GAME_DIR);
        vm::register_fonts(vm::data_path("*.FON").c_str());
        vm::fill_direction_tables();
        vm::load_pictures();
        loaded = true;
    }
    vm::reset_match_state();
    vm::clear_keyboard();
    vm::params.game_time = 999;
    vm::params.shot_duration = kShotLife;
    vm::time_left = 999;
    vm::tick_countdown = 125;
    vm::ammo_scale = 4.0f;
    vm::fuel_scale = 2.0f;
    vm::setup_round();
    vm::set_font("h28w16");
    // The ships move down to row 400, out of the shots' way, before the
    // first frame (round setup put them at random heights).
    for (int p = 1; p <= 2; ++p) {
        vm::PlayerState& s = vm::players[p];
        vm::put_image(s.drawn_x, s.drawn_y, vm::ship_pictures[p][s.drawn_dir], vm::PutMode::XOR);
        s.pos_y.place(400);
        s.drawn_y = 400;
        vm::put_image(s.drawn_x, s.drawn_y, vm::ship_pictures[p][s.drawn_dir], vm::PutMode::XOR);
    }
    // 180 rows above the star, shots on a row 106 pixels apart: none
    // ever meets another, the star or a ship.
    for (int i = 0; i < shots; ++i) {
        vm::Shot* shot = vm::launch_shot();
        shot->pos_x.place(static_cast<vm::int16>((6 * i + i / 180 * 106) % 640));
        shot->pos_y.place(static_cast<vm::int16>(20 + i % 180));
        shot->vx = 256;
        shot->life = kShotLife;
    }
}

// Keeps the round in play: the clock never reaches its tick, no shot expires.
void wind_back() {
    vm::tick_countdown = 1000;
    for (vm::Shot& s : vm::shots_in_flight()) s.life = kShotLife;
}

// The state must still be a round in play with every shot flying.
void check_valid(benchmark::State& state, std::size_t shots) {
    if (vm::round_over || vm::time_left <= 0 || vm::tick_countdown <= 0 || vm::shots_in_flight().size() != shots)
        state.SkipWithError(("the round left play during the measurement: " + std::to_string(vm::shots_in_flight().size()) + " shots, round_over " + std::to_string(vm::round_over) + ", clock " + std::to_string(vm::time_left)).c_str());
}

void report_frames(benchmark::State& state, long long frames) {
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}

const vm::FrameInput kIdle{};

void BM_Frame(benchmark::State& state) {
    const int shots = static_cast<int>(state.range(0));
    prepare_round(shots);
    long long frames = 0;
    for (auto _ : state) {
        vm::play_frame(kIdle);
        if (++frames % kWindBack == 0) wind_back();
    }
    check_valid(state, static_cast<std::size_t>(shots));
    report_frames(state, frames);
    vm::reset_match_state();
}
BENCHMARK(BM_Frame)->Arg(0)->Arg(10)->Arg(20)->Arg(100)->Arg(1000);

void BM_SaveFrameRestore(benchmark::State& state) {
    prepare_round(20);
    auto snapshot = std::make_unique<vm::GameSnapshot>();
    save_state(*snapshot);
    for (auto _ : state) {
        vm::save_state(*snapshot);
        vm::play_frame(kIdle);
        vm::restore_state(*snapshot);
    }
    check_valid(state, 20);
    vm::reset_match_state();
}
BENCHMARK(BM_SaveFrameRestore);

void BM_SaveRestoreWhole(benchmark::State& state) {
    prepare_round(20);
    auto snapshot = std::make_unique<vm::GameSnapshot>();
    for (auto _ : state) {
        snapshot->screen.made_at = 0;  // as if never saved into: every tile moves
        vm::save_state(*snapshot);
        snapshot->screen.made_at = 0;
        vm::restore_state(*snapshot);
    }
    check_valid(state, 20);
    vm::reset_match_state();
}
BENCHMARK(BM_SaveRestoreWhole);

void BM_Rollback8(benchmark::State& state) {
    prepare_round(20);
    auto snapshot = std::make_unique<vm::GameSnapshot>();
    save_state(*snapshot);
    for (auto _ : state) {
        vm::restore_state(*snapshot);
        for (int f = 0; f < 8; ++f) vm::play_frame(kIdle, vm::FramePass::rerun);
    }
    check_valid(state, 20);
    vm::reset_match_state();
}
BENCHMARK(BM_Rollback8);

void BM_Checksum(benchmark::State& state) {
    prepare_round(20);
    for (auto _ : state) benchmark::DoNotOptimize(vm::state_checksum());
    vm::reset_match_state();
}
BENCHMARK(BM_Checksum);

}  // namespace

BENCHMARK_MAIN();
