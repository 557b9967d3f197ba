// Frames of play per second, headless, with 0, 20 and 100 shots in flight.
//
// The ships stand still away from the shots' lanes, and the shots fly
// level across the playfield above them, wrapping forever, so every frame
// does the same work: two ship redraws, five steps of every shot, the
// keyboard read, ship motion and the clock.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "arena/match_state.h"
#include "arena/round_loop.h"
#include "arena/round_setup.h"
#include "platform/fonts.h"
#include "platform/pictures.h"

namespace {

void prepare_round(int shots) {
    static bool loaded = false;
    if (!loaded) {
        std::filesystem::current_path(VELMORAN_GAME_DIR);
        vm::register_fonts("*.FON");
        vm::fill_direction_tables();
        vm::load_pictures();
        loaded = true;
    }
    vm::reset_match_state();
    vm::params.game_time = 999;
    vm::params.shot_duration = 32000;
    vm::time_left = 999;
    vm::ammo_scale = 4.0f;
    vm::fuel_scale = 2.0f;
    vm::setup_round();
    for (int p = 1; p <= 2; ++p) {
        vm::players[p].pos_y.place(400);
    }
    for (int i = 0; i < shots; ++i) {
        auto* shot = new vm::Shot;
        shot->pos_x.place(static_cast<vm::int16>(6 * i % 640));
        shot->pos_y.place(static_cast<vm::int16>(20 + i));
        shot->vx = 256;
        shot->life = 32000;
        shot->next = vm::shot_list;
        vm::shot_list = shot;
    }
}

void BM_Frame(benchmark::State& state) {
    prepare_round(static_cast<int>(state.range(0)));
    long long frames = 0;
    for (auto _ : state) {
        vm::play_frame();
        if (++frames % 4096 == 0) {  // keep the clock and the shots going
            vm::tick_countdown = 1000;
            for (vm::Shot* s = vm::shot_list; s; s = s->next) s->life = 32000;
        }
    }
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                             benchmark::Counter::kIsRate);
    vm::reset_match_state();
}
BENCHMARK(BM_Frame)->Arg(0)->Arg(20)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
