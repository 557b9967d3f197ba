// Stand-in until the screens land: a round result ends the match, the
// final result ends the program.
#include "screens/results.h"

#include "arena/match_state.h"

namespace vm {

void discard_shots() {
    while (shot_list) {
        Shot* next = shot_list->next;
        delete shot_list;
        shot_list = next;
        params.game_speed = add16(params.game_speed, params.cpu_speed);
    }
}

void show_round_result() {
    discard_shots();
    time_left = 0;
}

void show_final_result() { keep_playing = 0; }

}  // namespace vm
