#include "arena/destruction.h"

#include <cmath>
#include <cstdlib>

#include "arena/gauges.h"
#include "arena/playfield.h"
#include "arena/random.h"
#include "arena/round_loop.h"
#include "platform/graphics.h"
#include "platform/pictures.h"

namespace vm {

namespace {

constexpr double kPi = 3.1415926535;
constexpr double kTwoPi = 6.283185307;

void erase_ship(int p) {
    const PlayerState& s = players[p];
    put_image(s.drawn_x, s.drawn_y, ship_pictures[p][s.drawn_dir], PutMode::XOR);
}

void destroy_ship(int p) {
    round_over = 1;
    PlayerState& other = players[3 - p];
    other.score = add16(other.score, 1);
    erase_ship(p);
    draw_explosion(players[p].drawn_x + 9, players[p].drawn_y + 9);
}

// The ship flies on without guns or engine, shown with a damaged picture
// set that replaces its own until the result screens read them back.
void damage_ship(int p, HitOutcome outcome) {
    const bool guns = outcome == HitOutcome::guns_lost;
    use_whole_screen_clip();
    PlayerState& s = players[p];
    (guns ? s.ammo_left : s.fuel_left) = 0;
    reload_pictures = 1;
    set_color(0);
    clear_gauge(p, guns ? kAmmoGaugeRow : kFuelGaugeRow);
    // The picture swap goes under the playfield clip the ship was drawn
    // under: a ship hanging over the bottom edge is not on screen, and
    // under the whole-screen clip its XOR pair would leave pictures behind.
    use_playfield_clip();
    erase_ship(p);
    static const char* const files[2][3] = {{"", "tbh.dat", "fbh.dat"}, {"", "tfh.dat", "ffh.dat"}};
    load_damage_pictures(files[guns ? 0 : 1][p], p);
    erase_ship(p);  // the same call now draws the damaged picture
}

HitOutcome shot_outcome(int p, const Shot& shot) {
    const PlayerState& ship = players[p];
    if (hit_destroys(impact_strength(ship, shot), params.shot_power, next_random())) return HitOutcome::destroyed;
    const int sdir = travel_direction(shot.vx, shot.vy);
    if (sdir < 0) return HitOutcome::destroyed;
    return damage_from(heading_difference(ship.dir, sdir), next_random());
}

// A uniform value in [0, 1] from a draw.
double uniform(int draw) { return draw / 32767.0; }

// Offsets from -m to m, weighted toward the centre.
int burst_offset(int m) {
    const double r1 = uniform(next_random());
    const double r2 = uniform(next_random());
    return static_cast<int>((r1 - r2) * m);
}

}  // namespace

float impact_strength(const PlayerState& ship, const Shot& shot) {
    if (ship.fuel_left <= 1 || ship.ammo_left <= 1) return 100.0f;
    const float rvx = sub16(shot.vx, mul16(5, ship.vx));
    const float rvy = sub16(shot.vy, mul16(5, ship.vy));
    const float rel = std::sqrt(rvx * rvx + rvy * rvy);
    return static_cast<float>(shot.life) / static_cast<float>(params.shot_duration) + rel / 256.0f;
}

bool hit_destroys(float strength, float shot_power, int draw) {
    const float q = strength * shot_power;
    return static_cast<float>(draw) / 32767.0f <= q;
}

int travel_direction(int16 vx, int16 vy) {
    const float fx = vx, fy = vy;
    const float s = std::sqrt(fx * fx + fy * fy);
    if (s == 0.0f) return -1;
    if (vx == 0) return vy > 0 ? 8 : 24;
    float a = std::atan((fy / s) / (fx / s));
    if (vx < 0) a = static_cast<float>(a + kPi);
    if (a < 0) a = static_cast<float>(a + kTwoPi);
    return static_cast<int>(a * (16 / kPi));
}

int heading_difference(int16 ship_dir, int travel_dir) {
    int diff = std::abs(ship_dir - travel_dir);
    if (diff > 16) diff = 32 - diff;
    return diff;
}

HitOutcome damage_from(int diff, int draw) {
    const float r2 = static_cast<float>(draw) / 32767.0f * 16;
    return r2 >= diff ? HitOutcome::engine_lost : HitOutcome::guns_lost;
}

int debris_colour(int draw) {
    const int colour = static_cast<int>(16 * uniform(draw));
    return colour > 15 ? 15 : colour;
}

void strike_ship(int code, const Shot* shot) {
    blow_struck();
    if (!shot) {
        destroy_ship(code == 1 ? 1 : 2);
        return;
    }
    if (code == 3) {
        round_over = 1;
        players[1].score = add16(players[1].score, 1);
        players[2].score = add16(players[2].score, 1);
        erase_ship(1);
        erase_ship(2);
        // The midpoint of the two ship centres.
        draw_explosion((players[1].drawn_x + players[2].drawn_x + 18) / 2,
                       (players[1].drawn_y + players[2].drawn_y + 18) / 2);
        return;
    }
    const HitOutcome outcome = shot_outcome(code, *shot);
    if (outcome == HitOutcome::destroyed)
        destroy_ship(code);
    else
        damage_ship(code, outcome);
}

void draw_explosion(int cx, int cy) {
    // Three bursts of coloured debris, ever wider; the bound is drawn
    // afresh before every particle.
    for (int m = 10; m <= 30; m += 10) {
        for (int i = 0; i < 50 + static_cast<int>(50 * uniform(next_random())); ++i) {
            const int dx = burst_offset(m);
            const int dy = burst_offset(m);
            set_color(debris_colour(next_random()));
            set_pixel(cx + dx, cy + dy);
        }
    }
    // Then black specks over the widest square eat into the debris.
    set_color(0);
    for (int i = 0; i < 100 + static_cast<int>(100 * uniform(next_random())); ++i) {
        const int dx = burst_offset(30);
        const int dy = burst_offset(30);
        set_pixel(cx + dx, cy + dy);
    }
}

}  // namespace vm
