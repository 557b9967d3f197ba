#include "arena/flight.h"

#include "arena/destruction.h"
#include "arena/gauges.h"
#include "arena/match_state.h"
#include "arena/playfield.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/pictures.h"

namespace vm {

namespace {

// Each velocity component is bounded on its own after a thrust.
int16 bounded(int16 v) {
    if (v > params.max_speed) return params.max_speed;
    if (v < -params.max_speed) return sub16(0, params.max_speed);
    return v;
}

// One correction per coordinate is enough: a ship moves far less than a
// playfield per frame. The limit itself stays.
void wrap(FixedPos& pos, int16 limit) {
    const int16 v = pos.pixel();
    if (v < 0)
        pos.add_to_pixel(limit);
    else if (v > limit)
        pos.add_to_pixel(sub16(0, limit));
}

}  // namespace

void rotate_left(int p) {
    int16 d = sub16(players[p].dir, 1);
    if (d == -1) d = 31;
    players[p].dir = d;
}

void rotate_right(int p) {
    int16 d = add16(players[p].dir, 1);
    if (d == 33) d = 0;
    players[p].dir = d;
}

void thrust(int p, bool show_exhaust) {
    PlayerState& s = players[p];
    if (s.fuel_left == 0) return;

    // The flame pictures centre on the ship: player 1's are 31 wide, player 2's 29.
    const int offset = p == 1 ? 5 : 4;
    const int fx = s.pos_x.pixel() - offset, fy = s.pos_y.pixel() - offset;
    const ImageBuffer& flame = exhaust_pictures[p][s.dir];
    put_image(fx, fy, flame, PutMode::XOR);

    const float a = params.acceleration;
    s.vx = bounded(add16(s.vx, trunc16(cos_table[s.dir] * a)));
    s.vy = bounded(add16(s.vy, trunc16(sin_table[s.dir] * a)));

    set_color(0);
    use_whole_screen_clip();
    const float n = s.fuel_left;
    erase_gauge_span(p, kFuelGaugeRow, trunc16((n - 1) * fuel_scale), trunc16(n * fuel_scale) - 1);
    s.fuel_left = sub16(s.fuel_left, 1);
    use_playfield_clip();

    // The flame stays on screen for cpu_speed rounds; nothing else runs meanwhile.
    if (show_exhaust && params.cpu_speed > 0) exhaust_wait(params.cpu_speed);

    put_image(fx, fy, flame, PutMode::XOR);
}

bool in_star_zone(int16 x, int16 y) { return x > 300 && x < 320 && y > 210 && y < 230; }

bool ships_touch(int16 x1, int16 y1, int16 x2, int16 y2) {
    const int16 dx = sub16(x1, x2), dy = sub16(y1, y2);
    return dx > -12 && dx < 12 && dy > -12 && dy < 12;
}

void move_ships() {
    PlayerState& s1 = players[1];
    PlayerState& s2 = players[2];
    s1.pos_x.move(s1.vx);
    s1.pos_y.move(s1.vy);
    s2.pos_x.move(s2.vx);
    s2.pos_y.move(s2.vy);

    wrap(s1.pos_x, kPlayfieldWidth);
    wrap(s2.pos_x, kPlayfieldWidth);
    wrap(s1.pos_y, kPlayfieldHeight);
    wrap(s2.pos_y, kPlayfieldHeight);

    const int16 x1 = s1.pos_x.pixel(), y1 = s1.pos_y.pixel();
    const int16 x2 = s2.pos_x.pixel(), y2 = s2.pos_y.pixel();
    if (in_star_zone(x1, y1))
        strike_ship(1, nullptr);
    else if (in_star_zone(x2, y2))
        strike_ship(2, nullptr);
    else if (ships_touch(x1, y1, x2, y2))
        strike_ship(3, &collision_record);
}

}  // namespace vm
