// Stand-in until the screens land: waits for P or C.
#include "screens/title.h"

#include "arena/match_state.h"
#include "platform/keyboard.h"

namespace vm {

void show_title_screens() {
    for (;;) {
        const auto code = read_key();
        if (code == 0x1970 || code == 0x1950) { open_editor = 0; return; }
        if (code == 0x2E63 || code == 0x2E43) { open_editor = 1; return; }
    }
}

void draw_star_backdrop() {}
void draw_screen_banner() {}

}  // namespace vm
