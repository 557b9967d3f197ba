#pragma once

namespace vm {

// The title screen and, on request, the instructions; sets open_editor.
void show_title_screens();
// 120 random one-pixel stars over the screen, in the clip region in force.
void draw_star_backdrop();
// The small banner every screen outside play shows.
void draw_screen_banner();

}  // namespace vm
