#include "arena/gauges.h"

#include "arena/int16.h"
#include "arena/match_state.h"
#include "platform/graphics.h"

namespace vm {

int gauge_colour(int i) { return i > 80 ? 10 : i > 30 ? 14 : 12; }

void draw_gauges() {
    // The scale is truncated before the multiplication, so a scale below 1
    // lights only pixel 0 and a scale of 6.67 stops short of the end.
    const int16 lit[3][2] = {
        {},
        {mul16(trunc16(ammo_scale), players[1].ammo_left), mul16(trunc16(fuel_scale), players[1].fuel_left)},
        {mul16(trunc16(ammo_scale), players[2].ammo_left), mul16(trunc16(fuel_scale), players[2].fuel_left)},
    };
    set_color(12);
    for (int i = 0; i < kGaugePixels; ++i) {
        if (i > 30) set_color(14);
        if (i > 80) set_color(10);
        for (int p = 1; p <= 2; ++p) {
            if (i <= lit[p][0]) set_pixel(gauge_x(p, i), kAmmoGaugeRow);
            if (i <= lit[p][1]) set_pixel(gauge_x(p, i), kFuelGaugeRow);
        }
    }
}

void erase_gauge_span(int player, int row, int first, int last) {
    for (int i = last; i >= first; --i) set_pixel(gauge_x(player, i), row);
}

void clear_gauge(int player, int row) {
    for (int i = 0; i < kGaugePixels; ++i) set_pixel(gauge_x(player, i), row);
}

}  // namespace vm
