#include "screens/match_loop.h"

#include "arena/match_state.h"
#include "platform/backend.h"
#include "platform/console.h"
#include "platform/fonts.h"
#include "platform/input_source.h"
#include "screens/results.h"

namespace vm {

namespace {

FrameRunner plain_runner;
FrameRunner* runner = &plain_runner;

// After a ship is destroyed the debris stays up for about a second before
// the result screen clears it: 60 frame periods of the exhaust's timed
// display (25 rounds a frame). Headless it takes no time.
constexpr int kDebrisHoldRounds = 60 * 25;

int16 score_total() { return add16(players[1].score, players[2].score); }

}  // namespace

void set_frame_runner(FrameRunner* r) { runner = r ? r : &plain_runner; }
FrameRunner& frame_runner() { return *runner; }

void run_rounds() {
    if (time_left <= 0) return;
    for (;;) {
        // game_speed has no effect on play; it is only kept up to date.
        set_font("h28w16");  // the clock draws in it
        const int16 scores_before = score_total();
        runner->round_begins();
        while (!round_over) {
            const FrameEffects effects = runner->run_frame(input_source().next_frame());
            for (int i = 0; i < effects.bells; ++i) ring_bell();
            end_frame();
        }
        if (score_total() != scores_before) exhaust_wait(kDebrisHoldRounds);
        show_round_result();
        if (time_left <= 0) return;
    }
}

}  // namespace vm
