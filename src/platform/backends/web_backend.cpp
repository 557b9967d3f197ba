#include "platform/backends/web_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <chrono>

#include "platform/backends/web_keys.h"
#include "platform/errors.h"
#include "platform/graphics.h"
#include "platform/input_source.h"
#include "platform/keyboard.h"
#include "platform/typematic.h"

// The page's side of each call is in web/page/velmoran-page.js.

EM_JS(void, web_open_screen, (const std::uint32_t* palette, const char* const* key_names, int key_count), {
    const names = [];
    for (let i = 0; i < key_count; ++i) {
        const name = HEAPU32[(key_names >> 2) + i];
        names.push(name ? UTF8ToString(name) : null);
    }
    Module.velmoranPage.openScreen(Array.from(HEAPU32.subarray(palette >> 2, (palette >> 2) + 16)), names);
});
EM_JS(void, web_close_screen, (), { Module.velmoranPage.closeScreen(); });
EM_JS(void, web_present, (const std::uint8_t* pixels, int x1, int y1, int x2, int y2), {
    Module.velmoranPage.present(HEAPU8, pixels, x1, y1, x2, y2);
});
// Resolves at the first animation frame whose time is `from` or later;
// returns that time.
EM_ASYNC_JS(double, web_wait_frame, (double from), { return await Module.velmoranPage.waitFrame(from); });
// Resolves when a key event arrives, or after `timeout` ms (never if < 0).
EM_ASYNC_JS(void, web_wait_event, (double timeout), { await Module.velmoranPage.waitEvent(timeout); });
// The next key event: kind << 16 | locks << 8 | key, or -1.
EM_JS(int, web_next_event, (), { return Module.velmoranPage.nextEvent(); });
EM_JS(void, web_beep, (), { Module.velmoranPage.beep(); });

namespace vm {

namespace {

using Clock = KeyClock;
constexpr double kFramePeriod = 1000.0 / 60;
// An animation frame this close before a deadline runs the frame: frame
// times jitter around the display's refresh.
constexpr double kFrameSlack = 4.0;
// Behind the schedule by more than this, play starts a new one instead of
// racing through the frames it missed.
constexpr double kStallLimit = 100.0;
// Catching up runs frames without giving the page a turn; never more than
// this many in a row, so the page keeps painting and reading keys.
constexpr int kMostFramesUnshown = 4;
// One round of the exhaust wait: the default 25 rounds last about a frame.
constexpr double kExhaustRound = kFramePeriod / 25;

// What the page sends (see nextEvent in the page's glue).
enum EventKind { kPress = 1, kRelease = 2, kFocusLost = 3 };
constexpr unsigned kPageCapsLock = 1, kPageNumLock = 2, kPageScrollLock = 4;

unsigned lock_bits(unsigned page_locks) {
    unsigned bits = 0;
    if (page_locks & kPageCapsLock) bits |= kCapsLock;
    if (page_locks & kPageNumLock) bits |= kNumLock;
    if (page_locks & kPageScrollLock) bits |= kScrollLock;
    return bits;
}

class WebBackend : public Backend {
public:
    explicit WebBackend(ScriptPlayer* script) : script_(script) {}

    void open_display() override {
        const char* names[static_cast<int>(PhysicalKey::Count)];
        for (int i = 0; i < static_cast<int>(PhysicalKey::Count); ++i)
            names[i] = key_code_name(static_cast<PhysicalKey>(i));
        web_open_screen(vga_palette, names, static_cast<int>(PhysicalKey::Count));
        show_all_ = true;
        next_deadline_ = emscripten_get_now() + kFramePeriod;
    }

    void close_display() override { web_close_screen(); }

    void frame_done() override {
        present();
        input_source().frame_done();
        pace();
        pump_events();
    }

    void wait_for_input() override {
        present();
        if (script_) {
            if (!input_source().supply_input()) throw QuitRequested{};
        } else {
            // The page's own source (and a pilot around it) hears of the wait.
            input_source().supply_input();
            double timeout = -1;
            if (const auto repeat = keyboard_.next_repeat())
                timeout = std::max(0.0, std::chrono::duration<double, std::milli>(*repeat - Clock::now()).count());
            web_wait_event(timeout);
            pump_events();
        }
        // Play after a menu starts on a fresh schedule.
        next_deadline_ = emscripten_get_now() + kFramePeriod;
    }

    void exhaust_wait(int rounds) override {
        if (rounds <= 0) return;
        present();
        emscripten_sleep(static_cast<unsigned>(kExhaustRound * rounds + 0.5));
        pump_events();
    }

    void beep() override { web_beep(); }

private:
    // A fixed step of 1/60 s against the animation frames, whatever the
    // display's refresh rate: a frame runs at the first animation frame
    // near its deadline, and frames fallen behind run at once.
    void pace() {
        const double now = emscripten_get_now();
        if (now > next_deadline_ + kStallLimit || frames_unshown_ >= kMostFramesUnshown) {
            next_deadline_ = web_wait_frame(0);
            frames_unshown_ = 0;
        } else if (next_deadline_ - kFrameSlack > now) {
            web_wait_frame(next_deadline_ - kFrameSlack);
            frames_unshown_ = 0;
        } else {
            ++frames_unshown_;
        }
        next_deadline_ += kFramePeriod;
    }

    void present() {
        DirtyRect d = take_dirty_rect();
        if (show_all_) d = {0, 0, kScreenWidth - 1, kScreenHeight - 1, false};
        show_all_ = false;
        if (!d.empty) web_present(screen_pixels(), d.x1, d.y1, d.x2, d.y2);
    }

    void pump_events() {
        for (int event; (event = web_next_event()) >= 0;) {
            // A script alone types in a scripted run.
            if (script_) continue;
            const int kind = event >> 16;
            const auto key = static_cast<PhysicalKey>(event & 0xFF);
            const auto now = Clock::now();
            if (kind == kFocusLost) {
                keyboard_.focus_lost();
                continue;
            }
            // The lock toggles as the page last saw them, except on a lock
            // key's own event, which toggles them here.
            if (!toggled_lock_bit(key)) keyboard_.set_locks(lock_bits((event >> 8) & 0xFF));
            if (kind == kPress) keyboard_.press(key, now);
            if (kind == kRelease) keyboard_.release(key, now);
        }
        if (!script_) keyboard_.advance(Clock::now());
    }

    ScriptPlayer* script_;
    TypematicKeyboard keyboard_;
    bool show_all_ = true;
    double next_deadline_ = 0;
    int frames_unshown_ = 0;
};

}  // namespace

std::unique_ptr<Backend> make_web_backend(ScriptPlayer* script) { return std::make_unique<WebBackend>(script); }

}  // namespace vm
