// The two pieces every screen outside play shares: the star backdrop and
// the small banner.
#include "arena/random.h"
#include "platform/fonts.h"
#include "platform/graphics.h"
#include "screens/title.h"

namespace vm {

namespace {
// Kept as doubles so each product is formed in double precision.
const double kXRatio = 640.0 / 32767;
const double kYRatio = 480.0 / 32767;
const double kShadeRatio = 4.0 / 32767;
const double kColourRatio = 15.0 / 32767;

int scaled_random(double ratio) { return static_cast<int>(next_random() * ratio); }
}  // namespace

void draw_star_backdrop() {
    for (int star = 0; star < 120; ++star) {
        const int x = scaled_random(kXRatio);
        const int y = scaled_random(kYRatio);
        const int shade = scaled_random(kShadeRatio);
        int colour;
        if (shade == 0)
            colour = 7;
        else if (shade == 1)
            colour = 15;
        else
            colour = scaled_random(kColourRatio);  // drawn only here
        set_color(colour);
        set_pixel(x, y);
    }
}

void draw_screen_banner() {
    move_to(201, 34);
    set_font("vh50w25");
    set_color(1);
    draw_font_text("VELMORAN");
    move_to(202, 35);
    set_font("vh50w25");
    set_color(9);
    draw_font_text("VELMORAN");
    move_to(226, 90);
    set_font("rph15b");
    set_color(1);
    draw_font_text("Two ships, one hungry star");
}

}  // namespace vm
