#include "arena/shots.h"

#include "arena/destruction.h"
#include "arena/match_state.h"
#include "arena/playfield.h"
#include "platform/graphics.h"

namespace vm {

namespace {

bool in_star_square(int x, int y) { return x >= 311 && x <= 329 && y >= 221 && y <= 239; }

// Columns and rows 1..18 of the ship's 22 x 22 picture as last drawn.
bool in_hit_box(int p, int x, int y) {
    const int sx = players[p].drawn_x, sy = players[p].drawn_y;
    return x > sx && x < sx + 19 && y > sy && y < sy + 19;
}

// Takes the shot out of the list and frees it. Every shot retired before
// a kept one in this pass was the head, so `kept` is live whenever used.
Shot* retire(Shot* shot, Shot* kept) {
    params.game_speed = add16(params.game_speed, params.cpu_speed);
    if (shot->life == 0) {  // expired: its pixel is still on screen
        set_color(0);
        set_pixel(shot->pos_x.pixel(), shot->pos_y.pixel());
        set_color(15);
    }
    Shot* next = shot->next;
    if (shot == shot_list)
        shot_list = next;
    else
        kept->next = next;
    delete shot;
    return next;
}

}  // namespace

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
    Shot* kept = nullptr;  // the last shot kept in this pass
    Shot* shot = shot_list;
    while (shot) {
        set_color(15);
        shot->life = sub16(shot->life, 1);
        if (shot->life <= 0) {
            shot = retire(shot, kept);
            continue;
        }
        const int ox = shot->pos_x.pixel(), oy = shot->pos_y.pixel();
        kept = shot;

        shot->pos_x.move(shot->vx);
        shot->pos_y.move(shot->vy);
        int x = shot->pos_x.pixel();
        if (x > kPlayfieldWidth) {
            shot->pos_x.add_to_pixel(-kPlayfieldWidth);
        } else if (x < 0) {
            shot->pos_x.add_to_pixel(kPlayfieldWidth);
        }
        int y = shot->pos_y.pixel();
        if (y > kPlayfieldHeight) {
            shot->pos_y.add_to_pixel(-kPlayfieldHeight);
        } else if (y < 0) {
            shot->pos_y.add_to_pixel(kPlayfieldHeight);
        }
        x = shot->pos_x.pixel();
        y = shot->pos_y.pixel();

        set_color(0);
        set_pixel(ox, oy);
        set_color(15);
        const int pc = set_pixel(x, y);
        if (pc > 0) {
            // The screen keeps the struck pixel; the shot leaves no mark.
            set_color(pc);
            set_pixel(x, y);
            if (const int p = struck_ship(x, y, pc)) strike_ship(p, shot);
            shot->life = -1;
        }
        shot = shot->next;
    }
}

}  // namespace vm
