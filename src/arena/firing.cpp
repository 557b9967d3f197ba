#include "arena/firing.h"

#include "arena/gauges.h"
#include "arena/match_state.h"
#include "arena/playfield.h"
#include "arena/shots.h"
#include "platform/graphics.h"

namespace vm {

void fire(int p) {
    PlayerState& s = players[p];
    if (s.ammo_left == 0) return;
    params.game_speed = sub16(params.game_speed, params.cpu_speed);

    set_color(0);
    use_whole_screen_clip();
    const double n = s.ammo_left;
    erase_gauge_span(p, kAmmoGaugeRow, trunc16((n - 1.0) * ammo_scale), trunc16(n * ammo_scale) - 1);
    s.ammo_left = sub16(s.ammo_left, 1);
    use_playfield_clip();

    // No room: no shot, but the unit stays spent.
    Shot* shot = launch_shot();
    if (!shot) return;

    // 11 pixels ahead of the ship's centre, with a fifth of the ship's
    // per-frame velocity per step (five steps a frame).
    const float c = cos_table[s.dir], sn = sin_table[s.dir];
    shot->pos_x.place(add16(add16(trunc16(c * 11.0f), s.pos_x.pixel()), 10));
    shot->pos_y.place(add16(add16(trunc16(sn * 11.0f), s.pos_y.pixel()), 10));
    const float speed = params.shot_speed;
    shot->vx = add16(trunc16(c * speed), static_cast<int16>(s.vx / 5));
    shot->vy = add16(trunc16(sn * speed), static_cast<int16>(s.vy / 5));
    shot->life = params.shot_duration;
}

}  // namespace vm
