/*
 * Tells whether a window manager looks after an SDL window. Only an X11 display whose root window
 * lacks the EWMH check marker counts as unmanaged; any other case, including a system SDL cannot
 * describe, answers true.
 */
#include "platform/backends/sdl_window_manager.h"

#include <SDL_syswm.h>

namespace vm {

bool window_manager_present(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info)) return true;
#if defined(SDL_VIDEO_DRIVER_X11)
    if (info.subsystem == SDL_SYSWM_X11) {
        Display* display = info.info.x11.display;
        const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
        // With only_if_exists set to True, XInternAtom gives 0 when no client ever created the
        // name, so no such window manager has run.
        if (check == 0) return false;  // the name was never even used
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, left = 0;
        unsigned char* data = nullptr;
        const bool marked = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                                               &type, &format, &count, &left, &data) == Success &&
                            type == XA_WINDOW && count == 1;
        if (data) XFree(data);
        return marked;
    }
#endif
    return true;
}

}  // namespace vm
