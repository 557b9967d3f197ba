#pragma once
// The whole game state of play, saved and restored as one.
//
//   auto snap = std::make_unique<GameSnapshot>();  // ~340 KB: allocate once
//   save_state(*snap);        // everything a frame reads or writes
//   ... play_frame(input) ...
//   restore_state(*snap);     // back, byte for byte
//   state_checksum();         // 64 bits, the same on every machine and build
//
// A snapshot holds the match state (parameters, gauge scales, both
// players, the flags and the clock, the frame count), the shots in
// flight, the generator, the keyboard buffer, the screen (the collision
// map) with the drawing state, and which picture set each ship is drawn
// with. Not in it, because play never changes them: the fonts, the
// direction tables, the pictures themselves. The shift-state word is
// input (FrameInput::held), not state.
//
// Saving into a snapshot again, or restoring one, moves only the 16 x 16
// screen tiles that changed since that snapshot was made, so a ring of
// snapshots for rollback stays cheap; nothing is allocated after the
// snapshot itself. Snapshots compare and checksum by value: field by
// field in a fixed order, never padding or pointers.
#include <cstdint>

#include "arena/match_state.h"
#include "arena/shots.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"

namespace vm {

// Every part of the state but the shots and the screen.
struct StateFields {
    GameParams params;
    float ammo_scale = 0, fuel_scale = 0;
    PlayerState players[3];
    int keep_playing = 0, open_editor = 0;
    unsigned char round_over = 0;
    int reload_pictures = 0;
    int16 time_left = 0, tick_countdown = 0;
    long long frame_count = 0;
    std::uint32_t random_state = 0;
    KeyBuffer keys;
    std::uint8_t ship_sets[3] = {};
};

struct GameSnapshot {
    StateFields fields;
    int shot_count = 0;
    Shot shots[kMostShots];  // newest first; only shot_count are used
    ScreenCopy screen;
};

void save_state(GameSnapshot& snapshot);
void restore_state(const GameSnapshot& snapshot);

// The live state and a snapshot, equal as the game sees them.
bool state_matches(const GameSnapshot& snapshot);
bool operator==(const GameSnapshot& a, const GameSnapshot& b);

// FNV-1a, 64 bits, over every field in a fixed order and width (floats
// by their bits), the shots newest first, the drawing state and the
// screen as little-endian 64-bit words.
std::uint64_t state_checksum();
std::uint64_t snapshot_checksum(const GameSnapshot& snapshot);

}  // namespace vm
