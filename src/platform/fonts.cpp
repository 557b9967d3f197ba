// Placeholder until the .FON reader lands: every font draws the built-in
// 8 x 16 text glyphs, transparent, so text is never silently missing.
#include "platform/fonts.h"

#include "platform/graphics.h"
#include "platform/text_glyphs.h"

namespace vm {

int register_fonts(const char*) { return 0; }

int set_font(const char*) { return 1; }

void draw_font_text(const char* s) {
    Point at = current_position();
    for (; *s; ++s) {
        const auto ch = static_cast<unsigned char>(*s);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 8; ++x)
                if (text_glyphs[ch][y] & (0x80 >> x)) plot_clipped(at.x + x, at.y + y, current_color());
        at.x += 8;
    }
    move_to(at.x, at.y);
}

}  // namespace vm
