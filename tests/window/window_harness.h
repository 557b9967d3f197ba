#pragma once
// The real window under a virtual X server: Xvfb on a display number it
// picks itself, the game started in a scratch directory, keys sent with
// xdotool by X key number, and the window's pixels read back as the
// 640 x 480 screen they show.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/test_support.h"

// After everything else: Xlib's macros (None, Bool, Status) clash with little.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace wt {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

inline constexpr std::array<std::uint32_t, 16> kPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// X key numbers of the default keymap. Keys are sent by number: naming
// Control_R or Alt_R makes xdotool press the left key too. (xdotool reads
// a lone digit as that digit's key, so ESC, number 9, goes by its name.)
namespace key {
inline const std::string Esc = "Escape", Enter = "36", Backspace = "22";
inline const std::string LCtrl = "37", LAlt = "64", RCtrl = "105", RAlt = "108";
inline const std::string D = "40", F = "41", F9 = "75", F10 = "76", F11 = "95", F12 = "96";
inline const std::string P = "33", I = "31", C = "54", G = "42", Z = "52", X = "53";
inline const std::string Left = "113", Right = "114", Up = "111", Down = "116", RShift = "62";
// The digit keys 0-9.
inline std::string digit(int d) { return std::to_string(d == 0 ? 19 : 9 + d); }
}  // namespace key

// libX11 loaded at run time, so the tests link nothing new.
struct X11 {
    void* lib = dlopen("libX11.so.6", RTLD_NOW);
    template <class F>
    F* fn(const char* name) const { return lib ? reinterpret_cast<F*>(dlsym(lib, name)) : nullptr; }
    decltype(&XOpenDisplay) open = fn<decltype(XOpenDisplay)>("XOpenDisplay");
    decltype(&XCloseDisplay) close = fn<decltype(XCloseDisplay)>("XCloseDisplay");
    decltype(&XGetWindowAttributes) attributes = fn<decltype(XGetWindowAttributes)>("XGetWindowAttributes");
    decltype(&XGetImage) get_image = fn<decltype(XGetImage)>("XGetImage");
    decltype(&XInternAtom) atom = fn<decltype(XInternAtom)>("XInternAtom");
    decltype(&XSendEvent) send = fn<decltype(XSendEvent)>("XSendEvent");
    decltype(&XFlush) flush = fn<decltype(XFlush)>("XFlush");
    bool ok() const { return open && close && attributes && get_image && atom && send && flush; }
};

// Xvfb on a display number it picks itself.
struct VirtualDisplay {
    VirtualDisplay() {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid = fork();
        if (pid == 0) {
            close(fds[0]);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // The number comes as digits and a newline, maybe in two writes;
        // closing the pipe before the newline would stop the server.
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c;
        while (pid > 0 && number.size() < 8 && poll(&p, 1, 30000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (!number.empty() && number.find_first_not_of("0123456789") == std::string::npos) name = ":" + number;
    }
    ~VirtualDisplay() {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    pid_t pid = -1;
    std::string name;  // empty when Xvfb did not start
};

// Runs `command` through the shell, returning its standard output.
inline std::string shell(const std::string& command) {
    std::string out;
    if (FILE* f = popen(command.c_str(), "r")) {
        char buf[256];
        while (std::fgets(buf, sizeof buf, f)) out += buf;
        pclose(f);
    }
    return out;
}

inline std::string slurp(const vt::fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Starts the game in `dir` on `display` ("" for none) with `args`, output
// into stdout.txt and stderr.txt there. `env` adds NAME=VALUE settings.
// The settings directory is the scratch directory, so no player's own
// settings file counts.
inline pid_t start_game(const vt::ScratchDir& dir, const std::string& display,
                        const std::vector<std::string>& args = {}, const std::vector<std::string>& env = {}) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    if (chdir(dir.path.c_str()) != 0) _exit(127);
    unsetenv("WAYLAND_DISPLAY");
    if (display.empty()) {
        unsetenv("DISPLAY");
    } else {
        setenv("DISPLAY", display.c_str(), 1);
    }
    setenv("XDG_CONFIG_HOME", (dir.path / "config").c_str(), 1);
    // SDL leaves its D-Bus connection to the end of the process, which the
    // leak checker would count; the headless tests check our own leaks.
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    for (const auto& e : env) {
        const auto eq = e.find('=');
        setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
    }
    const int out = open("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int in = open("/dev/null", O_RDONLY);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    std::vector<char*> argv{const_cast<char*>(VELMORAN_BINARY)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(VELMORAN_BINARY, argv.data());
    _exit(127);
}

// The exit status, or -1 when it did not end in time (it is then killed).
inline int wait_for_exit(pid_t pid, std::chrono::seconds limit) {
    const auto end = Clock::now() + limit;
    int raw = 0;
    while (waitpid(pid, &raw, WNOHANG) == 0) {
        if (Clock::now() > end) {
            kill(pid, SIGKILL);
            waitpid(pid, &raw, 0);
            return -1;
        }
        std::this_thread::sleep_for(50ms);
    }
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// Polls until `done` holds or the generous limit passes.
inline bool eventually(const std::function<bool()>& done, std::chrono::seconds limit = 30s) {
    for (const auto end = Clock::now() + limit; Clock::now() < end; std::this_thread::sleep_for(100ms))
        if (done()) return true;
    return done();
}

inline bool same(const vt::Picture& a, const vt::Picture& b) {
    return a.width == b.width && a.height == b.height && a.indices == b.indices;
}

// A window's pixels.
struct Grab {
    int width = 0, height = 0;
    std::vector<std::uint32_t> rgb;  // 0xRRGGBB, row after row
    std::uint32_t at(int x, int y) const { return rgb[static_cast<std::size_t>(y) * width + x]; }
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A tool that is missing or does not start fails the test: a window
        // test that quietly ran without it would prove nothing.
        ASSERT_TRUE(x11.ok()) << "libX11 cannot be loaded (package libx11-6)";
        ASSERT_FALSE(shell("command -v xdotool").empty()) << "xdotool is not installed (package xdotool)";
        ASSERT_FALSE(display.name.empty()) << "Xvfb did not start (package xvfb)";
        eventually([&] { return (x = x11.open(display.name.c_str())) != nullptr; }, 10s);
        ASSERT_TRUE(x) << "cannot connect to Xvfb on " << display.name;
    }
    void TearDown() override {
        if (game > 0 && waitpid(game, nullptr, WNOHANG) == 0) {
            kill(game, SIGKILL);
            waitpid(game, nullptr, 0);
        }
        if (x) x11.close(x);
    }

    std::string xdotool(const std::string& args) {
        return shell("DISPLAY=" + display.name + " xdotool " + args + " 2>/dev/null");
    }
    // Taps keys (X key numbers or unambiguous names) one after another.
    void tap(const std::string& keys) { xdotool("key --delay 40 " + keys); }
    // Holds a key for a while, so play frames see it held.
    void hold(const std::string& key, std::chrono::milliseconds length) {
        xdotool("keydown " + key);
        std::this_thread::sleep_for(length);
        xdotool("keyup " + key);
    }

    // Starts the game and waits for its window; false if it never came.
    bool start(const vt::ScratchDir& dir, const std::vector<std::string>& args = {},
               const std::vector<std::string>& env = {}) {
        game = start_game(dir, display.name, args, env);
        if (game <= 0) return false;
        return eventually([&] {
            id = std::strtoul(xdotool("search --name '^velmoran$'").c_str(), nullptr, 10);
            return id != 0;
        });
    }
    void focus() { xdotool("windowfocus --sync " + std::to_string(id)); }

    std::optional<Grab> grab() {
        XWindowAttributes a;
        if (!x11.attributes(x, id, &a)) return std::nullopt;
        XImage* image = x11.get_image(x, id, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
        if (!image) return std::nullopt;
        Grab g{a.width, a.height, {}};
        g.rgb.resize(static_cast<std::size_t>(a.width) * a.height);
        for (int y = 0; y < a.height; ++y)
            for (int px = 0; px < a.width; ++px) g.rgb[static_cast<std::size_t>(y) * a.width + px] = XGetPixel(image, px, y) & 0xFFFFFF;
        XDestroyImage(image);
        return g;
    }

    // The screen the window shows at a whole scale, centred on black: every
    // screen pixel a uniform block of a palette colour. Nothing when the
    // window shows anything else.
    std::optional<vt::Picture> screen(int* scale_out = nullptr) {
        const auto g = grab();
        if (!g) return std::nullopt;
        const int scale = std::max(1, std::min(g->width / 640, g->height / 480));
        if (scale_out) *scale_out = scale;
        const int left = (g->width - 640 * scale) / 2, top = (g->height - 480 * scale) / 2;
        if (left < 0 || top < 0) return std::nullopt;
        vt::Picture p{640, 480, std::vector<std::uint8_t>(640 * 480)};
        for (int y = 0; y < g->height; ++y)
            for (int px = 0; px < g->width; ++px) {
                const int sx = (px - left) / scale, sy = (y - top) / scale;
                const bool inside = px >= left && y >= top && sx < 640 && sy < 480;
                const std::uint32_t c = g->at(px, y);
                if (!inside) {
                    if (c != 0) return std::nullopt;
                    continue;
                }
                if ((px - left) % scale || (y - top) % scale) {
                    if (c != g->at(left + sx * scale, top + sy * scale)) return std::nullopt;
                    continue;
                }
                const auto i = std::find(kPalette.begin(), kPalette.end(), c);
                if (i == kPalette.end()) return std::nullopt;
                p.indices[static_cast<std::size_t>(sy) * 640 + sx] = static_cast<std::uint8_t>(i - kPalette.begin());
            }
        return p;
    }

    bool shows(const vt::Picture& want) {
        const auto p = screen();
        return p && same(*p, want);
    }

    // Waits until the window shows the same screen twice in a row, 400 ms
    // apart, that is not `other`; returns it.
    std::optional<vt::Picture> settled(const std::optional<vt::Picture>& other = std::nullopt) {
        std::optional<vt::Picture> last, result;
        eventually([&] {
            auto now = screen();
            const bool done = now && last && same(*now, *last) && !(other && same(*now, *other));
            last = std::move(now);
            if (done) result = last;
            std::this_thread::sleep_for(300ms);
            return done;
        }, 60s);
        return result;
    }

    void request_close() {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = id;
        e.xclient.message_type = x11.atom(x, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(x11.atom(x, "WM_DELETE_WINDOW", False));
        e.xclient.data.l[1] = CurrentTime;
        x11.send(x, id, False, NoEventMask, &e);
        x11.flush(x);
    }

    X11 x11;
    VirtualDisplay display;
    Display* x = nullptr;
    pid_t game = -1;
    ::Window id = 0;
};

}  // namespace wt
