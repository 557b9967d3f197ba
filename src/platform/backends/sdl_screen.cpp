/*
 * Shows the game's 16-colour screen in an SDL window, either by writing scaled pixels straight
 * into the window's own surface or by streaming them into a texture that a renderer stretches.
 * open picks the path once: the surface when smoothing is off and the window offers 32-bit pixels,
 * the renderer otherwise, and present dispatches on whether renderer_ exists. Both paths send only
 * changed rectangles unless lost_ is set; open, a fullscreen switch and a new window surface all
 * set it, so the next present redraws everything.
 */
#include "platform/backends/sdl_screen.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/backends/sdl_window_manager.h"
#include "platform/errors.h"

namespace vm {

namespace {

// Room left for the window's frame when choosing its first size.
constexpr int kDecorationMargin = 48;
// More separate rectangles than this are sent as their bounding box.
constexpr std::size_t kMostRects = 64;

// Every window failure message carries SDL's own error text and points at the headless mode.
std::string fail(const char* what) {
    return std::string(what) + " (" + SDL_GetError() + "); use --headless to run without a window";
}

int first_scale() {
    SDL_Rect usable;
    // Without usable bounds for the first display the window starts at scale 1; otherwise it gets
    // the largest whole factor that fits, at least 1, with the frame margin taken off the height
    // only.
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
    return std::max(1, std::min(usable.w / kScreenWidth, (usable.h - kDecorationMargin) / kScreenHeight));
}

const DirtyRect kWholeScreen{0, 0, kScreenWidth - 1, kScreenHeight - 1, false};

// Called only with a non-empty list; the box spans every rectangle, so one large update replaces
// many small ones.
void bounding_box(std::vector<DirtyRect>& rects) {
    DirtyRect box = rects.front();
    for (const auto& r : rects)
        box = {std::min(box.x1, r.x1), std::min(box.y1, r.y1), std::max(box.x2, r.x2), std::max(box.y2, r.y2), false};
    rects.assign(1, box);
}

}  // namespace

void SdlScreen::open(bool smooth, bool fullscreen) {
    if (window_) return;
    smooth_ = smooth;
    const int scale = first_scale();
    // Made as a window, then switched as F10 switches it: that way works
    // with and without a window manager.
    window_ = SDL_CreateWindow("velmoran", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kScreenWidth * scale,
                               kScreenHeight * scale, SDL_WINDOW_RESIZABLE);
    if (!window_) throw FatalError(fail("cannot open a window"));
    SDL_SetWindowMinimumSize(window_, kScreenWidth, kScreenHeight);
    if (fullscreen) toggle_fullscreen();
    if (!smooth) {
        // The window's own pixels, where the system offers them in a 32-bit
        // format: a present then costs what changed, not the whole window.
        SDL_Surface* s = SDL_GetWindowSurface(window_);
        if (s && s->format->BytesPerPixel == 4) {
            path_ = "surface";
            // Forces the first present to fill the whole surface, margins included.
            lost_ = true;
            return;
        }
    }
    make_renderer(smooth);
}

void SdlScreen::make_renderer(bool smooth) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, smooth ? "linear" : "nearest");
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    // When no accelerated renderer can be made, SDL's software renderer is tried before giving up.
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) throw FatalError(fail("cannot draw in the window"));
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kScreenWidth,
                                 kScreenHeight);
    if (!texture_) throw FatalError(fail("cannot draw in the window"));
    SDL_SetTextureScaleMode(texture_, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    rgb_.assign(static_cast<std::size_t>(kScreenWidth) * kScreenHeight, 0);
    SDL_RendererInfo info;
    // path_ keeps only a pointer, so the text lives in a function-level static that outlasts this
    // call; each call rewrites it.
    static std::string name;
    name = std::string("texture (") + (SDL_GetRendererInfo(renderer_, &info) == 0 ? info.name : "?") + ")";
    path_ = name.c_str();
    lost_ = true;
}

void SdlScreen::close() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    // Clearing surface_ makes the next surface present remap the palette and redraw everything.
    surface_ = nullptr;
}

bool SdlScreen::fullscreen() const {
    // The flags must match desktop fullscreen exactly, so exclusive fullscreen alone does not
    // count; covering_ counts too.
    return window_ && (covering_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
                                        SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SdlScreen::toggle_fullscreen() {
    if (!window_) return;
    // The window's size changes either way, so the next present redraws everything.
    lost_ = true;
    if (covering_) {
        // Back where it was, as large as it was.
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
        covering_ = false;
        return;
    }
    if (fullscreen() || window_manager_present(window_)) {
        SDL_SetWindowFullscreen(window_, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    // Nobody to ask for fullscreen (SDL would then believe the window covers
    // the display while it stays as it was): the window covers its display
    // itself, without a border, and remembers where it was.
    SDL_Rect bounds;
    const int display = SDL_GetWindowDisplayIndex(window_);
    // A window whose display index is unknown is laid over display 0; if even those bounds fail,
    // nothing changes and covering_ stays false.
    if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) != 0) return;
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, bounds.x, bounds.y);
    SDL_SetWindowSize(window_, bounds.w, bounds.h);
    covering_ = true;
}

long SdlScreen::present(bool all) {
    if (!window_) return 0;
    return renderer_ ? present_to_texture(all) : present_to_surface(all);
}

bool SdlScreen::gather_rects(bool all) {
    rects_.clear();
    take_dirty_rects(rects_);
    // A whole redraw replaces whatever was collected with the full screen, so it costs the same
    // however little changed.
    const bool whole = all || lost_;
    if (whole) rects_.assign(1, kWholeScreen);
    // Past 64 rectangles a single bounding box is sent: it may cover unchanged pixels but keeps
    // the update count small.
    if (rects_.size() > kMostRects) bounding_box(rects_);
    return whole;
}

long SdlScreen::present_to_surface(bool all) {
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    if (!s) return 0;
    // A resized or recreated window surface may bring a new pixel format, so the 16 palette
    // colours are mapped again and the whole screen is redrawn.
    if (s != surface_ || s->w != surface_w_ || s->h != surface_h_) {
        surface_ = s;
        surface_w_ = s->w;
        surface_h_ = s->h;
        for (int i = 0; i < 16; ++i)
            colours_[i] = SDL_MapRGB(s->format, (vga_palette[i] >> 16) & 0xFF, (vga_palette[i] >> 8) & 0xFF,
                                     vga_palette[i] & 0xFF);
        lost_ = true;
    }
    const bool whole = gather_rects(all);
    if (rects_.empty()) return 0;

    // Whole factors only, centred: a window 2.5 screens wide and 3 high gets scale 2, with a
    // quarter screen width of margin on each side.
    const int scale = std::max(1, std::min(s->w / kScreenWidth, s->h / kScreenHeight));
    const int left = (s->w - kScreenWidth * scale) / 2, top = (s->h - kScreenHeight * scale) / 2;
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    // Only a whole redraw clears the margins, in palette colour 0; partial updates never touch
    // them.
    if (whole) SDL_FillRect(s, nullptr, colours_[0]);
    const std::uint8_t* screen = screen_pixels();
    long pixels = 0;
    sent_.clear();
    for (const DirtyRect& r : rects_) {
        // The rectangle scaled, cut to the window should it be smaller.
        const int x1 = std::max(left + r.x1 * scale, 0), x2 = std::min(left + (r.x2 + 1) * scale, s->w);
        const int y1 = std::max(top + r.y1 * scale, 0), y2 = std::min(top + (r.y2 + 1) * scale, s->h);
        if (x1 >= x2 || y1 >= y2) continue;
        row_.resize(static_cast<std::size_t>(x2 - x1));
        // y advances inside the copy loop, so each screen row is converted to window colours once,
        // then copied to each window row it covers, fewer where clipped.
        for (int y = y1; y < y2;) {
            const int sy = (y - top) / scale;
            const std::uint8_t* src = screen + sy * kScreenWidth;
            for (int x = x1; x < x2; ++x) row_[x - x1] = colours_[src[(x - left) / scale] & 15];
            // Every window row of this screen row gets the same pixels.
            const int rows_end = std::min(y2, top + (sy + 1) * scale);
            for (; y < rows_end; ++y)
                std::memcpy(static_cast<std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch + x1 * 4,
                            row_.data(), row_.size() * 4);
        }
        sent_.push_back({x1, y1, x2 - x1, y2 - y1});
        // Counted in screen pixels of the unclipped rectangle, not window pixels.
        pixels += static_cast<long>(r.x2 - r.x1 + 1) * (r.y2 - r.y1 + 1);
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    // After a whole redraw the full surface is pushed; otherwise only the clipped rectangles
    // actually written.
    if (whole)
        SDL_UpdateWindowSurface(window_);
    else if (!sent_.empty())
        SDL_UpdateWindowSurfaceRects(window_, sent_.data(), static_cast<int>(sent_.size()));
    lost_ = false;
    return pixels;
}

long SdlScreen::present_to_texture(bool all) {
    gather_rects(all);  // the texture is drawn whole whatever changed
    if (rects_.empty()) return 0;

    const std::uint8_t* screen = screen_pixels();
    long pixels = 0;
    for (const DirtyRect& r : rects_) {
        for (int y = r.y1; y <= r.y2; ++y)
            for (int x = r.x1; x <= r.x2; ++x)
                rgb_[y * kScreenWidth + x] = 0xFF000000u | vga_palette[screen[y * kScreenWidth + x] & 15];
        const SDL_Rect rect{r.x1, r.y1, r.x2 - r.x1 + 1, r.y2 - r.y1 + 1};
        // rgb_ is laid out like the full screen, so the source starts at the rectangle's corner
        // and its pitch is one screen row of 4-byte pixels.
        SDL_UpdateTexture(texture_, &rect, &rgb_[r.y1 * kScreenWidth + r.x1], kScreenWidth * 4);
        pixels += static_cast<long>(rect.w) * rect.h;
    }

    int w, h;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SDL_Rect target;
    if (smooth_) {
        // As large as the window allows at 4:3.
        if (static_cast<long>(w) * kScreenHeight > static_cast<long>(h) * kScreenWidth)
            target.w = h * kScreenWidth / kScreenHeight, target.h = h;
        else
            target.w = w, target.h = w * kScreenHeight / kScreenWidth;
    } else {
        const int scale = std::max(1, std::min(w / kScreenWidth, h / kScreenHeight));
        target.w = kScreenWidth * scale, target.h = kScreenHeight * scale;
    }
    target.x = (w - target.w) / 2;
    target.y = (h - target.h) / 2;
    // Clearing to black first fills the bars around the target, since the whole output is redrawn
    // at every present.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    SDL_RenderPresent(renderer_);
    lost_ = false;
    return pixels;
}

}  // namespace vm
