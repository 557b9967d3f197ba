#include "platform/backends/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <string>
#include <thread>

#include "platform/backends/sdl_beep.h"
#include "platform/backends/sdl_keys.h"
#include "platform/errors.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/typematic.h"

namespace vm {

namespace {

using Clock = KeyClock;
constexpr auto kFramePeriod = std::chrono::nanoseconds(1'000'000'000 / 60);
// Behind the schedule by more than this, play starts a new one instead of
// racing through the frames it missed.
constexpr auto kStallLimit = std::chrono::milliseconds(100);
// One round of the exhaust wait: the default 25 rounds last about a frame.
constexpr auto kExhaustRound = kFramePeriod / 25;
// The longest a wait for input sleeps before it looks at the keyboard's
// repeat again; short enough that nothing a player does feels late.
constexpr auto kInputWaitSlice = std::chrono::milliseconds(50);
// Room left for the window's frame when choosing its first size.
constexpr int kDecorationMargin = 48;

std::string fail(const char* what) {
    return std::string(what) + " (" + SDL_GetError() + "); use --headless to run without a window";
}

class SdlBackend : public Backend {
public:
    ~SdlBackend() override {
        close_display();
        SDL_Quit();
    }

    void open_display() override {
        if (window_) return;
        // Nearest-neighbour scaling, and no pacing by the renderer's vsync:
        // play keeps its own clock.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw FatalError(fail("cannot open a display"));
        video_ = true;

        const int scale = first_scale();
        window_ = SDL_CreateWindow("velmoran", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kScreenWidth * scale,
                                   kScreenHeight * scale, SDL_WINDOW_RESIZABLE);
        if (!window_) throw FatalError(fail("cannot open a window"));
        SDL_SetWindowMinimumSize(window_, kScreenWidth, kScreenHeight);
        renderer_ = SDL_CreateRenderer(window_, -1, 0);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) throw FatalError(fail("cannot draw in the window"));
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kScreenWidth,
                                     kScreenHeight);
        if (!texture_) throw FatalError(fail("cannot draw in the window"));
        SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
        // Keys are read by position; no input method may swallow them.
        SDL_StopTextInput();
        upload_all_ = true;

        beeper_.open();
        keyboard_.set_locks(lock_bits(SDL_GetModState()));
        next_deadline_ = Clock::now() + kFramePeriod;
    }

    void close_display() override {
        beeper_.close();
        if (texture_) SDL_DestroyTexture(texture_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        texture_ = nullptr;
        renderer_ = nullptr;
        window_ = nullptr;
        if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        video_ = false;
    }

    void frame_done() override {
        present();
        sleep_until_deadline();
        pump_events();
    }

    void wait_for_input() override {
        if (!window_) {
            // Nothing can type without a window; just do not spin.
            std::this_thread::sleep_for(kInputWaitSlice);
            return;
        }
        const bool changed = upload_changes();
        if (changed || redraw_) render();
        auto now = Clock::now();
        auto until = now + kInputWaitSlice;
        if (const auto repeat = keyboard_.next_repeat()) until = std::min(until, *repeat);
        const auto ms = std::chrono::ceil<std::chrono::milliseconds>(until - now).count();
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, static_cast<int>(std::max<long long>(ms, 1)))) handle(event);
        pump_events();
        // Play after a menu starts on a fresh schedule.
        next_deadline_ = Clock::now() + kFramePeriod;
    }

    void exhaust_wait(int rounds) override {
        if (rounds <= 0) return;
        present();
        const auto end = Clock::now() + kExhaustRound * rounds;
        // Long waits still answer the window, a frame at a time.
        for (auto now = Clock::now(); now < end; now = Clock::now()) {
            std::this_thread::sleep_until(std::min(end, now + kFramePeriod));
            pump_events();
        }
    }

    void beep() override { beeper_.beep(); }

private:
    static int first_scale() {
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
        return std::max(1, std::min(usable.w / kScreenWidth, (usable.h - kDecorationMargin) / kScreenHeight));
    }

    void sleep_until_deadline() {
        const auto now = Clock::now();
        if (now > next_deadline_ + kStallLimit) next_deadline_ = now;
        std::this_thread::sleep_until(next_deadline_);
        next_deadline_ += kFramePeriod;
    }

    void pump_events() {
        if (!video_) return;
        SDL_Event event;
        while (SDL_PollEvent(&event)) handle(event);
        keyboard_.advance(Clock::now());
    }

    void handle(const SDL_Event& event) {
        switch (event.type) {
            case SDL_QUIT:
                throw QuitRequested{};
            case SDL_KEYDOWN:
                // The system's own repeat is ignored: the repeat is ours.
                if (!event.key.repeat) keyboard_.press(physical_key(event.key.keysym.scancode), Clock::now());
                break;
            case SDL_KEYUP:
                keyboard_.release(physical_key(event.key.keysym.scancode), Clock::now());
                break;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST: keyboard_.focus_lost(); break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: keyboard_.set_locks(lock_bits(SDL_GetModState())); break;
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESTORED: redraw_ = true; break;
                    default: break;
                }
                break;
            default:
                break;
        }
    }

    // Takes what was drawn since the last time into the texture; false
    // when nothing was.
    bool upload_changes() {
        DirtyRect d = take_dirty_rect();
        if (upload_all_) d = {0, 0, kScreenWidth - 1, kScreenHeight - 1, false};
        upload_all_ = false;
        if (d.empty || !texture_) return false;
        const std::uint8_t* src = screen_pixels();
        for (int y = d.y1; y <= d.y2; ++y)
            for (int x = d.x1; x <= d.x2; ++x)
                rgb_[y * kScreenWidth + x] = 0xFF000000u | vga_palette[src[y * kScreenWidth + x] & 15];
        const SDL_Rect rect{d.x1, d.y1, d.x2 - d.x1 + 1, d.y2 - d.y1 + 1};
        SDL_UpdateTexture(texture_, &rect, &rgb_[d.y1 * kScreenWidth + d.x1], kScreenWidth * 4);
        return true;
    }

    void present() {
        upload_changes();
        render();
    }

    void render() {
        if (!renderer_) return;
        redraw_ = false;
        int w, h;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        const int scale = std::max(1, std::min(w / kScreenWidth, h / kScreenHeight));
        const SDL_Rect target{(w - kScreenWidth * scale) / 2, (h - kScreenHeight * scale) / 2, kScreenWidth * scale,
                              kScreenHeight * scale};
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, &target);
        SDL_RenderPresent(renderer_);
    }

    bool video_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    bool upload_all_ = true;
    bool redraw_ = true;
    std::array<std::uint32_t, kScreenWidth * kScreenHeight> rgb_{};
    SdlBeeper beeper_;
    TypematicKeyboard keyboard_;
    Clock::time_point next_deadline_;
};

}  // namespace

std::unique_ptr<Backend> make_sdl_backend() { return std::make_unique<SdlBackend>(); }

}  // namespace vm
