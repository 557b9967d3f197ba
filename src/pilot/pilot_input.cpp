#include "pilot/pilot_input.h"

#include "arena/match_state.h"
#include "platform/keyboard.h"

namespace vm {

PilotInput::PilotInput(InputSource& people, unsigned ships, PilotLevel level,
                       std::function<std::uint32_t()> match_seed)
    : people_(people), ships_(ships & 3), level_(level), match_seed_(std::move(match_seed)) {
    set_computer_ships(ships_);
}

PilotInput::~PilotInput() {
    keep_computer_play_keys(false);
    set_pilot_shift_bits(0);
    set_computer_ships(0);
}

void PilotInput::frame_done() {
    // The frame just shown ended its round: the next frame is a new round's.
    if (round_over) round_ended_ = true;
    people_.frame_done();
}

FrameInput PilotInput::next_frame() {
    keep_computer_play_keys(true);
    if (!started_) {
        const std::uint32_t seed = match_seed_();
        for (int ship = 1; ship <= 2; ++ship)
            if (ships_ & (1u << (ship - 1))) start_pilot(pilots_[ship], ship, level_, seed);
        started_ = true;
    } else if (round_ended_) {
        for (int ship = 1; ship <= 2; ++ship) new_round(pilots_[ship]);
    }
    round_ended_ = false;
    // Two pilots take turns at typing first, as two hands would.
    unsigned held = 0;
    const int first = frames_++ % 2 ? 2 : 1;
    for (const int ship : {first, 3 - first}) {
        if (!(ships_ & (1u << (ship - 1)))) continue;
        const PilotMove move = pilot_move(pilots_[ship]);
        held |= move.held;
        if (move.key) push_pilot_key(move.key);
    }
    set_pilot_shift_bits(held);
    return people_.next_frame();
}

bool PilotInput::supply_input() {
    // Outside play the people's keys all count (d and f are letters in
    // the editor), and the pilots hold nothing.
    keep_computer_play_keys(false);
    set_pilot_shift_bits(0);
    return people_.supply_input();
}

}  // namespace vm
