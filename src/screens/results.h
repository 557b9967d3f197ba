#pragma once

namespace vm {

// After every round: scores, then ENTER for the next round or ESC.
void show_round_result();
// After the match: the winner, then (S)tart, (C)hange options or ESC.
void show_final_result();

}  // namespace vm
