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
void retire(const Shot& shot, const Plotter& screen) {
    params.game_speed = add16(params.game_speed, params.cpu_speed);
    if (shot.life == 0) screen.plot(shot.pos_x.pixel(), shot.pos_y.pixel(), 0);  // expired: its pixel is still on screen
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
    if (in_flight == 0) return;
    // Spent shots leave the pool as the pass goes; the rest keep their order.
    // Pixels are plotted in their colours; the drawing colour is left as
    // the step has always left it: white, or the last struck pixel's colour
    // and whatever the blow then drew.
    bool white = true;
    Plotter screen;
    int kept = 0;
    const int count = in_flight;
    for (int i = 0; i < count; ++i) {
        // A copy in registers: the screen's byte stores could otherwise be
        // taken to change the pool.
        Shot shot = pool[i];
        white = true;
        shot.life = sub16(shot.life, 1);
        if (shot.life <= 0) {
            retire(shot, screen);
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

        screen.plot(ox, oy, 0);
        const int pc = screen.plot(x, y, 15);
        if (pc > 0) {
            // The screen keeps the struck pixel; the shot leaves no mark.
            screen.plot(x, y, pc);
            set_color(pc);
            white = false;
            if (const int p = struck_ship(x, y, pc)) {
                const Shot struck = shot;  // handed over as a copy, so `shot` stays in registers
                strike_ship(p, &struck);
                screen = Plotter();  // the blow drew under clip regions of its own
            }
            shot.life = -1;
        }
        pool[kept++] = shot;
    }
    in_flight = kept;
    if (white) set_color(15);
}

}  // namespace vm
