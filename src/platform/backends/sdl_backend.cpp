#include "platform/backends/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/backends/sdl_beep.h"
#include "platform/backends/sdl_keys.h"
#include "platform/backends/sdl_screen.h"
#include "platform/errors.h"
#include "platform/gamepad_input.h"
#include "platform/input_source.h"
#include "platform/key_layout.h"
#include "platform/keyboard.h"
#include "platform/png_file.h"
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
// How often a wait for input looks for it: soon enough that nothing a
// player does feels late. (SDL's own blocking wait is not used: under X11
// it sends itself a wake-up message for events it takes while waiting, on a
// second connection, and one still in flight when the window closes makes
// Xlib end the program.)
constexpr auto kInputWaitSlice = std::chrono::milliseconds(10);
// The longest one wait for input lasts before the game looks again.
constexpr auto kLongestWait = std::chrono::milliseconds(50);
// Another source (a replay) shows each menu this long before it answers,
// so it can be read.
constexpr auto kReplayMenuPause = std::chrono::milliseconds(400);
constexpr int kMostScreenshots = 9999;

long long micros(Clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::microseconds>(t.time_since_epoch()).count();
}

// VELMORAN_FRAME_LOG=FILE: one line per present, for measuring pacing,
// present cost and key-to-screen latency (format in the README).
class FrameLog {
public:
    void open(const char* path, const char* present_path) {
        if (!path || !*path || file_) return;
        file_ = std::fopen(path, "w");
        if (!file_) {
            std::fprintf(stderr, "velmoran: cannot write the frame log %s\n", path);
            return;
        }
        std::fprintf(file_, "# velmoran frame log: time_us kind cost_us pixels [key_us]; present by %s\n",
                     present_path);
    }
    void close() {
        if (file_) std::fclose(file_);
        file_ = nullptr;
    }
    bool on() const { return file_ != nullptr; }
    void key_arrived(Clock::time_point t) {
        if (file_ && !key_) key_ = t;
    }
    void shown(const char* kind, Clock::time_point start, Clock::time_point end, long pixels) {
        if (!file_) return;
        std::fprintf(file_, "%lld %s %lld %ld", micros(end), kind, micros(end) - micros(start), pixels);
        if (key_) std::fprintf(file_, " %lld", micros(*key_));
        std::fputc('\n', file_);
        key_.reset();
    }

private:
    std::FILE* file_ = nullptr;
    std::optional<Clock::time_point> key_;
};

std::optional<PadControl> pad_control(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadControl::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadControl::Right;
        case SDL_CONTROLLER_BUTTON_A: return PadControl::Fire;
        case SDL_CONTROLLER_BUTTON_B: return PadControl::Thrust;
        case SDL_CONTROLLER_BUTTON_START: return PadControl::Start;
        case SDL_CONTROLLER_BUTTON_BACK: return PadControl::Back;
        default: return std::nullopt;
    }
}

class SdlBackend : public Backend {
public:
    explicit SdlBackend(const WindowOptions& options) : options_(options) {}

    ~SdlBackend() override {
        close_display();
        SDL_Quit();
    }

    void open_display() override {
        if (screen_.is_open()) return;
        // No pacing by vsync: play keeps its own clock. The window's own
        // pixels rather than a texture behind them, so presenting a few
        // tiles costs a few tiles (the environment can still override).
        SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // Without a display SDL would fall back to drivers that draw
        // nowhere, and the game would wait for keys in a window nobody can
        // see: only a real display is tried, unless SDL_VIDEODRIVER names a
        // driver. (Wayland's library complains on standard error when it has
        // no runtime folder to look in, so then only X11 is tried.)
        if (!SDL_GetHint(SDL_HINT_VIDEODRIVER))
            SDL_SetHint(SDL_HINT_VIDEODRIVER, std::getenv("XDG_RUNTIME_DIR") ? "x11,wayland" : "x11");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            throw FatalError(std::string("cannot open a display (") + SDL_GetError() +
                             "); use --headless to run without a window");
        video_ = true;
        screen_.open(options_.smooth, options_.fullscreen);
        // Keys are read by position; no input method may swallow them.
        SDL_StopTextInput();
        full_present_ = std::getenv("VELMORAN_FULL_PRESENT") != nullptr;
        log_.open(std::getenv("VELMORAN_FRAME_LOG"), screen_.path());

        if (!options_.mute) beeper_.open();
        if (reading_devices()) controllers_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
        keyboard_.set_locks(lock_bits(SDL_GetModState()));
        next_deadline_ = Clock::now() + kFramePeriod;
    }

    void close_display() override {
        for (auto& pad : pads_) unplug(pad);
        if (controllers_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        controllers_ = false;
        beeper_.close();
        screen_.close();
        log_.close();
        if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        video_ = false;
    }

    void frame_done() override {
        if (hurry_) {
            // Catching up: one frame in eight shown, none waited for.
            if (++hurried_frames_ % 8 == 0) show("play");
            next_deadline_ = Clock::now() + kFramePeriod;
            read_events();
            input_source().frame_done();
            return;
        }
        show("play");
        sleep_until_deadline();
        read_events();
        input_source().frame_done();
    }

    void wait_for_input() override {
        if (!screen_.is_open()) {
            if (!input_source().supply_input()) throw QuitRequested{};
            return;
        }
        show("menu");
        if (!reading_devices()) wait_events_until(Clock::now() + kReplayMenuPause);
        // A script that has run out ends the program, as headless.
        if (!input_source().supply_input()) throw QuitRequested{};
        // Play after a menu starts on a fresh schedule.
        next_deadline_ = Clock::now() + kFramePeriod;
    }

    InputSource* players_input() override { return &devices_; }

    void keep_responsive() override {
        read_events();
        if (redraw_) show("menu");
    }

    void hold_pace(int microseconds) override { next_deadline_ += std::chrono::microseconds(microseconds); }

    void hurry(bool on) override { hurry_ = on; }

    void show_status(const char* text) override {
        title_ = "velmoran";
        if (text && *text) title_ += std::string(" - ") + text;
        screen_.set_title(title_.c_str());
    }

    void exhaust_wait(int rounds) override {
        if (rounds <= 0 || hurry_) return;
        show("exhaust");
        const auto end = Clock::now() + kExhaustRound * rounds;
        // Input enters only at frame ends and in waits for input, as a
        // recording has it, so events stay queued here; pumping them keeps
        // the window answering the system during a long wait.
        for (auto now = Clock::now(); now < end; now = Clock::now()) {
            std::this_thread::sleep_until(std::min(end, now + kFramePeriod));
            if (video_) SDL_PumpEvents();
        }
    }

    void beep() override { beeper_.beep(); }

private:
    // The players' keyboard and controllers.
    class Devices : public InputSource {
    public:
        explicit Devices(SdlBackend& window) : window_(window) {}
        void frame_done() override { window_.advance_devices(); }
        bool supply_input() override {
            window_.wait_for_devices();
            return true;
        }

    private:
        SdlBackend& window_;
    };

    std::string title_;

    struct Pad {
        SDL_GameController* controller = nullptr;
        SDL_JoystickID id = -1;
        GamepadInput input;
    };

    void show(const char* kind) {
        redraw_ = false;
        const auto start = Clock::now();
        const long pixels = screen_.present(full_present_);
        // Waits log only what they show; every play frame is logged.
        if (pixels > 0 || kind[0] != 'm') log_.shown(kind, start, Clock::now(), pixels);
    }

    void sleep_until_deadline() {
        const auto now = Clock::now();
        if (now > next_deadline_ + kStallLimit) next_deadline_ = now;
        std::this_thread::sleep_until(next_deadline_);
        next_deadline_ += kFramePeriod;
    }

    bool reading_devices() const { return input_source().uses(devices_); }

    // Sleeps until an event comes or `until`, then takes every event.
    void wait_events_until(Clock::time_point until) {
        while (!SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) {
            const auto now = Clock::now();
            if (now >= until) break;
            std::this_thread::sleep_until(std::min(until, now + kInputWaitSlice));
            SDL_PumpEvents();
        }
        read_events();
        if (reading_devices()) advance_devices();
        // What the window's keys did to the screen shows at once.
        if (redraw_) show("menu");
    }

    // The devices' wait outside play: until an event or a repeat is due.
    void wait_for_devices() {
        if (!screen_.is_open()) {
            // Nothing can type without a window; just do not spin.
            std::this_thread::sleep_for(kLongestWait);
            return;
        }
        auto until = Clock::now() + kLongestWait;
        if (const auto repeat = keyboard_.next_repeat()) until = std::min(until, *repeat);
        for (const auto& pad : pads_)
            if (const auto repeat = pad.input.next_repeat()) until = std::min(until, *repeat);
        wait_events_until(until);
    }

    void read_events() {
        if (!video_) return;
        SDL_Event event;
        while (SDL_PollEvent(&event)) handle(event);
    }

    // Repeats of held keys and buttons due by now.
    void advance_devices() {
        if (!video_) return;
        const auto now = Clock::now();
        keyboard_.advance(now);
        for (auto& pad : pads_) {
            keys_.clear();
            pad.input.advance(now, keys_);
            for (const auto code : keys_) push_key(code);
        }
    }

    void handle(const SDL_Event& event) {
        switch (event.type) {
            case SDL_QUIT:
                throw QuitRequested{};
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const PhysicalKey key = physical_key(event.key.keysym.scancode);
                if (key == kScreenshotKey || key == kFullscreenKey) {
                    if (event.type == SDL_KEYDOWN && !event.key.repeat) window_key(key);
                    break;
                }
                if (!reading_devices()) break;
                // The system's own repeat is ignored: the repeat is ours.
                if (event.type == SDL_KEYUP) {
                    keyboard_.release(key, Clock::now());
                } else if (!event.key.repeat) {
                    log_.key_arrived(Clock::now());
                    keyboard_.press(key, Clock::now());
                }
                break;
            }
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        if (!reading_devices()) break;
                        keyboard_.focus_lost();
                        for (auto& pad : pads_) pad.input.reset();
                        keyboard_.set_device_bits(0);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        if (reading_devices()) keyboard_.set_locks(lock_bits(SDL_GetModState()));
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESTORED:
                        screen_.invalidate();
                        redraw_ = true;
                        break;
                    default: break;
                }
                break;
            case SDL_CONTROLLERDEVICEADDED: plug(event.cdevice.which); break;
            case SDL_CONTROLLERDEVICEREMOVED:
                for (auto& pad : pads_)
                    if (pad.controller && pad.id == event.cdevice.which) unplug(pad);
                update_pad_bits();
                // A third controller left waiting takes the free place.
                for (int device = 0; device < SDL_NumJoysticks(); ++device) plug(device);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                if (Pad* pad = pad_of(event.cbutton.which)) {
                    const auto control = pad_control(event.cbutton.button);
                    if (!control) break;
                    if (event.type == SDL_CONTROLLERBUTTONDOWN) {
                        log_.key_arrived(Clock::now());
                        keys_.clear();
                        pad->input.press(*control, Clock::now(), keys_);
                        for (const auto code : keys_) push_key(code);
                    } else {
                        pad->input.release(*control, Clock::now());
                    }
                    update_pad_bits();
                }
                break;
            case SDL_CONTROLLERAXISMOTION:
                if (Pad* pad = pad_of(event.caxis.which); pad && event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                    pad->input.stick(event.caxis.value);
                    update_pad_bits();
                }
                break;
            default:
                break;
        }
    }

    void window_key(PhysicalKey key) {
        if (key == kFullscreenKey) {
            screen_.toggle_fullscreen();
            redraw_ = true;
            return;
        }
        for (int n = 1; n <= kMostScreenshots; ++n) {
            char name[32];
            std::snprintf(name, sizeof name, "velmoran-%04d.png", n);
            std::error_code error;
            // A name taken even by a dangling link is passed over.
            if (std::filesystem::exists(std::filesystem::symlink_status(name, error))) continue;
            const std::string problem = write_screen_png(name);
            if (problem.empty())
                std::fprintf(stderr, "velmoran: screen saved as %s\n", name);
            else
                std::fprintf(stderr, "velmoran: %s\n", problem.c_str());
            return;
        }
        std::fprintf(stderr, "velmoran: no screenshot taken: velmoran-0001.png to velmoran-%04d.png all exist\n",
                     kMostScreenshots);
    }

    // A controller joins the first player without one.
    void plug(int device) {
        if (!reading_devices() || !SDL_IsGameController(device)) return;
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device);
        for (const auto& pad : pads_)
            if (pad.controller && pad.id == id) return;  // told twice
        for (auto& pad : pads_) {
            if (pad.controller) continue;
            pad.controller = SDL_GameControllerOpen(device);
            if (!pad.controller) return;
            pad.id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad.controller));
            pad.input.reset();
            return;
        }
    }

    void unplug(Pad& pad) {
        if (!pad.controller) return;
        SDL_GameControllerClose(pad.controller);
        pad.controller = nullptr;
        pad.id = -1;
        pad.input.reset();
    }

    Pad* pad_of(SDL_JoystickID id) {
        if (!reading_devices()) return nullptr;
        for (auto& pad : pads_)
            if (pad.controller && pad.id == id) return &pad;
        return nullptr;
    }

    void update_pad_bits() {
        unsigned bits = 0;
        for (const auto& pad : pads_) bits |= pad.input.held_bits();
        keyboard_.set_device_bits(bits);
    }

    WindowOptions options_;
    Devices devices_{*this};
    bool video_ = false;
    bool controllers_ = false;
    bool redraw_ = false;
    bool hurry_ = false;
    long long hurried_frames_ = 0;
    bool full_present_ = false;
    SdlScreen screen_;
    SdlBeeper beeper_;
    FrameLog log_;
    TypematicKeyboard keyboard_;
    std::array<Pad, 2> pads_{Pad{nullptr, -1, GamepadInput(1)}, Pad{nullptr, -1, GamepadInput(2)}};
    std::vector<std::uint16_t> keys_;
    Clock::time_point next_deadline_;
};

}  // namespace

std::unique_ptr<Backend> make_sdl_backend(const WindowOptions& options) {
    return std::make_unique<SdlBackend>(options);
}

}  // namespace vm

// The module's one entry point (see window_module.h).
extern "C" vm::Backend* velmoran_make_window(const vm::WindowOptions* options) {
    return vm::make_sdl_backend(*options).release();
}
