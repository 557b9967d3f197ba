#include "arena/shots.h"

#include <algorithm>

#include "arena/destruction.h"
#include "arena/playfield.h"
#include "platform/graphics.h"

namespace vm {

namespace {

Shot pool[kMostShots];  // pool[0] is the newest
int in_flight = 0;

bool in_star_square(int x, int y) { return x >= 311 && x <= 329 && y >= 221 && y <= 239; }

// Columns and rows 1..18 of the ship's 22 x 22 picture as last drawn.
bool in_hit_box(int p, int x, int y) {
    const int sx = players[p].drawn_x, sy = players[p].drawn_y;
    return x > sx && x < sx + 19 && y > sy && y < sy + 19;
}

// A shot leaves play: an expired one takes its pixel with it.
void retire(const Shot& shot) {
    params.game_speed = add16(params.game_speed, params.cpu_speed);
    if (shot.life == 0) {  // expired: its pixel is still on screen
        set_color(0);
        set_pixel(shot.pos_x.pixel(), shot.pos_y.pixel());
        set_color(15);
    }
}

}  // namespace

std::span<Shot> shots_in_flight() { return {pool, static_cast<std::size_t>(in_flight)}; }

Shot* launch_shot() {
    if (in_flight >= kMostShots) return nullptr;
    std::copy_backward(pool, pool + in_flight, pool + in_flight + 1);
    ++in_flight;
    pool[0] = Shot{};
    return &pool[0];
}

void discard_shots() {
    for (int i = 0; i < in_flight; ++i) params.game_speed = add16(params.game_speed, params.cpu_speed);
    in_flight = 0;
}

void clear_shots() { in_flight = 0; }

void restore_shots(std::span<const Shot> shots) {
    in_flight = static_cast<int>(std::min<std::size_t>(shots.size(), kMostShots));
    std::copy(shots.begin(), shots.begin() + in_flight, pool);
}

int struck_ship(int x, int y, int colour) {
    if (in_star_square(x, y)) return 0;
    const bool box1 = in_hit_box(1, x, y), box2 = in_hit_box(2, x, y);
    // The colour only tells the ships apart where their boxes overlap.
    if ((colour == 3 || colour == 11) && box2) return 2;
    if ((colour == 2 || colour == 10) && box1) return 1;
    if (box2) return 2;
    if (box1) return 1;
    return 0;
}

void advance_shots() {
    // Spent shots leave the pool as the pass goes; the rest keep their order.
    int kept = 0;
    for (int i = 0; i < in_flight; ++i) {
        Shot& shot = pool[i];
        set_color(15);
        shot.life = sub16(shot.life, 1);
        if (shot.life <= 0) {
            retire(shot);
            continue;
        }
        const int ox = shot.pos_x.pixel(), oy = shot.pos_y.pixel();

        shot.pos_x.move(shot.vx);
        shot.pos_y.move(shot.vy);
        int x = shot.pos_x.pixel();
        if (x > kPlayfieldWidth) {
            shot.pos_x.add_to_pixel(-kPlayfieldWidth);
        } else if (x < 0) {
            shot.pos_x.add_to_pixel(kPlayfieldWidth);
        }
        int y = shot.pos_y.pixel();
        if (y > kPlayfieldHeight) {
            shot.pos_y.add_to_pixel(-kPlayfieldHeight);
        } else if (y < 0) {
            shot.pos_y.add_to_pixel(kPlayfieldHeight);
        }
        x = shot.pos_x.pixel();
        y = shot.pos_y.pixel();

        set_color(0);
        set_pixel(ox, oy);
        set_color(15);
        const int pc = set_pixel(x, y);
        if (pc > 0) {
            // The screen keeps the struck pixel; the shot leaves no mark.
            set_color(pc);
            set_pixel(x, y);
            if (const int p = struck_ship(x, y, pc)) strike_ship(p, &shot);
            shot.life = -1;
        }
        if (kept != i) pool[kept] = shot;
        ++kept;
    }
    in_flight = kept;
}

}  // namespace vm
