/*
 * Defines the single instances of the match state declared in the header, the two direction
 * tables, and the routines that fill those tables and put the state back to its program-load
 * values.
 */
#include "arena/match_state.h"

#include <cmath>

#include "arena/shots.h"

namespace vm {

GameParams params;
float ammo_scale = 0.0f;
float fuel_scale = 0.0f;
PlayerState players[3];
Shot collision_record;

float cos_table[kDirections];
float sin_table[kDirections];

int keep_playing = 1;
int open_editor = 0;
unsigned char round_over = 0;
int reload_pictures = 0;
int16 time_left = 0;
int16 tick_countdown = 0;
long long frame_count = 0;

void fill_direction_tables() {
    constexpr double direction_step = 0.19634954084375;
    int k = 0;
    // Stops after 33 entries even if accumulated rounding leaves the angle just below the bound,
    // so the tables never overflow.
    for (double angle = 0.0; angle < 6.283185307 && k < kDirections; angle += direction_step, ++k) {
        cos_table[k] = static_cast<float>(std::cos(angle));
        sin_table[k] = static_cast<float>(std::sin(angle));
    }
}

void reset_match_state() {
    clear_shots();
    params = GameParams{};
    ammo_scale = fuel_scale = 0.0f;
    for (auto& p : players) p = PlayerState{};
    keep_playing = 1;
    open_editor = 0;
    round_over = 0;
    reload_pictures = 0;
    time_left = 0;
    tick_countdown = 0;
    frame_count = 0;
}

}  // namespace vm
