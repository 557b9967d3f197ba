// Stand-in until the round of play lands: frames that only read ESC and run the clock.
#include "arena/round_loop.h"

#include "arena/match_state.h"
#include "arena/round_setup.h"
#include "platform/backend.h"
#include "platform/keyboard.h"
#include "screens/results.h"

namespace vm {

ControlFlags read_controls() {
    ControlFlags flags;
    if (key_waiting() && read_key() == 0x011B) round_over = 1;
    return flags;
}

void run_rounds() {
    while (time_left > 0) {
        while (!round_over) {
            read_controls();
            const int16 noted = tick_countdown;
            tick_countdown = sub16(tick_countdown, 1);
            if (noted == 0) clock_tick();
            ++frame_count;
            end_frame();
        }
        show_round_result();
    }
}

}  // namespace vm
