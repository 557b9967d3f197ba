#pragma once
// Whether a window manager looks after the window. Fullscreen is a request
// to it; on a bare X server nobody answers, and the game then places and
// sizes the window itself.
#include <SDL.h>

namespace vm {

// True under Wayland and under X11 with a window manager that says so (it
// marks the root window with _NET_SUPPORTING_WM_CHECK, as the EWMH asks).
bool window_manager_present(SDL_Window* window);

}  // namespace vm
