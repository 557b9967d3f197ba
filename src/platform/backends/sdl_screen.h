#pragma once
// The window and how the 640 x 480 screen reaches it. By default it is
// scaled by the largest whole factor that fits, centred on black, and only
// the tiles drawn since the last present are converted and sent, straight
// into the window's own pixels (no texture, no renderer). Smooth scaling
// fills the window as far as the 4:3 shape allows through a filtered
// texture, and still uploads only the tiles that changed.
#include <SDL.h>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/graphics.h"

namespace vm {

class SdlScreen {
public:
    ~SdlScreen() { close(); }
    // Throws FatalError when there is no display or window.
    void open(bool smooth, bool fullscreen);
    void close();
    bool is_open() const { return window_ != nullptr; }

    // Shows what was drawn since the last call, or everything when the
    // window's contents were lost or `all` asks. Returns the screen pixels
    // sent; 0 when nothing changed (and nothing was sent).
    long present(bool all = false);
    // The window's contents are gone (exposed, resized): send everything next.
    void invalidate() { lost_ = true; }
    void toggle_fullscreen();
    void set_title(const char* text) {
        if (window_) SDL_SetWindowTitle(window_, text);
    }
    bool fullscreen() const;
    // "surface" or "texture (RENDERER)", for the frame log's first line.
    const char* path() const { return path_; }

private:
    // Fills rects_ with what to send; true when that is the whole screen.
    bool gather_rects(bool all);
    long present_to_surface(bool all);
    long present_to_texture(bool all);
    void make_renderer(bool smooth);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    bool smooth_ = false;
    bool lost_ = true;
    // Fullscreen without a window manager: the window covers its display
    // by itself, and was at `windowed_` before.
    bool covering_ = false;
    SDL_Rect windowed_{};
    const char* path_ = "";
    // The surface path: the window's surface as last seen, and the palette
    // in its pixel format.
    SDL_Surface* surface_ = nullptr;
    int surface_w_ = 0, surface_h_ = 0;
    std::array<std::uint32_t, 16> colours_{};
    std::vector<DirtyRect> rects_;
    std::vector<SDL_Rect> sent_;
    std::vector<std::uint32_t> row_;
    // The texture path: the screen converted to ARGB.
    std::vector<std::uint32_t> rgb_;
};

}  // namespace vm
