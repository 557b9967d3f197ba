#include "platform/backends/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "platform/errors.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"

namespace vm {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kFramePeriod = std::chrono::nanoseconds(1'000'000'000 / 60);

class SdlBackend : public Backend {
public:
    ~SdlBackend() override { close_display(); }

    void open_display() override {
        if (window_) return;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            throw FatalError(std::string("cannot open a display (") + SDL_GetError() + "); try --headless");
        window_ = SDL_CreateWindow("velmoran", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kScreenWidth,
                                   kScreenHeight, SDL_WINDOW_RESIZABLE);
        if (!window_) throw FatalError(std::string("cannot open a window (") + SDL_GetError() + "); try --headless");
        renderer_ = SDL_CreateRenderer(window_, -1, 0);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kScreenWidth,
                                     kScreenHeight);
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        next_deadline_ = Clock::now() + kFramePeriod;
    }

    void close_display() override {
        if (texture_) SDL_DestroyTexture(texture_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        texture_ = nullptr;
        renderer_ = nullptr;
        window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    void frame_done() override {
        pump_events();
        present();
        sleep_until_deadline();
    }

    void wait_for_input() override {
        present();
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, 20)) handle(event);
        pump_events();
        next_deadline_ = Clock::now() + kFramePeriod;
    }

    void exhaust_wait(int rounds) override {
        if (rounds <= 0) return;
        present();
        std::this_thread::sleep_for(std::chrono::microseconds(667) * rounds);
    }

    void beep() override {}

private:
    void sleep_until_deadline() {
        const auto now = Clock::now();
        if (now > next_deadline_ + 4 * kFramePeriod) next_deadline_ = now;  // resynchronise after a stall
        std::this_thread::sleep_until(next_deadline_);
        next_deadline_ += kFramePeriod;
    }

    void pump_events() {
        SDL_Event event;
        while (SDL_PollEvent(&event)) handle(event);
    }

    void handle(const SDL_Event& event) {
        if (event.type == SDL_QUIT) throw QuitRequested{};
    }

    void present() {
        if (!renderer_) return;
        const std::uint8_t* src = screen_pixels();
        void* raw;
        int pitch;
        if (SDL_LockTexture(texture_, nullptr, &raw, &pitch) == 0) {
            for (int y = 0; y < kScreenHeight; ++y) {
                auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(raw) + y * pitch);
                for (int x = 0; x < kScreenWidth; ++x) row[x] = 0xFF000000u | vga_palette[src[y * kScreenWidth + x]];
            }
            SDL_UnlockTexture(texture_);
        }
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

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    Clock::time_point next_deadline_;
};

}  // namespace

std::unique_ptr<Backend> make_sdl_backend() { return std::make_unique<SdlBackend>(); }

}  // namespace vm
