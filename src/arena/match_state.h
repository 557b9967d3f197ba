#pragma once
// Everything the game keeps from one operation to the next. Each item
// exists once and lives for the whole run; nothing is saved to disk.
#include "arena/fixed_pos.h"
#include "arena/int16.h"

namespace vm {

// The ten play parameters, lettered A to J in the parameter editor.
struct GameParams {
    int16 game_time = 20;       // A: match length in clock ticks
    int16 ammo = 50;            // B: shots per player per round
    int16 fuel = 100;           // C: thrusts per player per round
    int16 acceleration = 90;    // D: 1/256 pixel per frame per thrust
    int16 max_speed = 1280;     // E: bound on each velocity component
    int16 shot_speed = 256;     // F: 1/256 pixel per step
    int16 shot_duration = 350;  // G: a shot's life in steps
    int16 game_speed = 500;     // H: moved by cpu_speed per shot; no effect on play
    int16 cpu_speed = 25;       // I: clock period and exhaust wait
    float shot_power = 1.0f;    // J: scales a hit's chance to destroy
};

// One per player; index 0 of `players` is never used.
struct PlayerState {
    FixedPos pos_x, pos_y;  // top-left corner of the 22 x 22 ship picture
    int16 vx = 0, vy = 0;   // 1/256 pixel per frame
    int16 dir = 0;          // heading index 0..32
    int16 fuel_left = 0;
    int16 ammo_left = 0;
    int16 drawn_x = 0, drawn_y = 0, drawn_dir = 0;  // where the ship stands on screen
    int16 score = 0;
};

// One shot in flight (arena/shots.h keeps them, newest first).
struct Shot {
    FixedPos pos_x, pos_y;
    int16 vx = 0, vy = 0;  // 1/256 pixel per step
    int16 life = 0;        // steps left; -1 once spent on something it struck
};

inline constexpr int kDirections = 33;  // headings 0..32; 32 points as 0 does

extern GameParams params;
extern float ammo_scale;  // gauge pixels per shot
extern float fuel_scale;  // gauge pixels per fuel unit
extern PlayerState players[3];
extern Shot collision_record;  // handed over on a ship-to-ship contact, never read

extern float cos_table[kDirections];
extern float sin_table[kDirections];

extern int keep_playing;
extern int open_editor;
extern unsigned char round_over;
extern int reload_pictures;
extern int16 time_left;
extern int16 tick_countdown;

// Counts the play frames run since the program started (for scripts and tests).
extern long long frame_count;

// Fills cos_table and sin_table by accumulating the angle in double
// precision, exactly 33 entries.
void fill_direction_tables();

// Everything back to its program-load values (tests start from here).
void reset_match_state();

}  // namespace vm
