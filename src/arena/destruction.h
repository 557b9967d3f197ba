#pragma once
// Every blow a ship takes: the star, a collision, or a shot hit that
// destroys the ship or knocks out its guns or engine.
#include "arena/int16.h"
#include "arena/match_state.h"

namespace vm {

// code 1 or 2: that ship struck (no shot: it touched the star);
// code 3 with collision_record: the ships collided.
void strike_ship(int code, const Shot* shot);

// Four bursts of random pixels around (cx, cy) in the playfield clip.
void draw_explosion(int cx, int cy);

// The pieces of a shot hit's decision, each a plain function of its
// inputs and random draws, in the order strike_ship draws them.
enum class HitOutcome { destroyed, guns_lost, engine_lost };

// 100 for a weakened ship (fuel or ammo at most 1), otherwise the shot's
// remaining life as a fraction plus its speed relative to the ship / 256.
float impact_strength(const PlayerState& ship, const Shot& shot);
// The first draw decides: destroyed when draw / 32767 <= strength x shot_power.
bool hit_destroys(float strength, float shot_power, int draw);
// The direction index the shot travels along, 0..32; -1 for a shot at rest.
int travel_direction(int16 vx, int16 vy);
// How far the shot's travel is turned from the ship's heading, 0..16.
int heading_difference(int16 ship_dir, int travel_dir);
// The second draw picks the part: engine when draw / 32767 x 16 >= diff.
HitOutcome damage_from(int diff, int draw);

// A debris particle's colour from its draw: 0..15 (the rare 16 shows as 15).
int debris_colour(int draw);

}  // namespace vm
