// The real window under a virtual X server: it shows exactly the screen the
// headless runner draws, scaled by a whole factor and centred, takes keys,
// and closing it ends the program through the farewell with status 0.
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
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/test_support.h"

// After everything else: Xlib's macros (None, Bool, Status) clash with little.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr std::array<std::uint32_t, 16> kPalette = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                                    0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                                    0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// libX11 loaded at run time, so the tests link nothing new: the screenshot,
// and the close request a window manager sends.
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
std::string shell(const std::string& command) {
    std::string out;
    if (FILE* f = popen(command.c_str(), "r")) {
        char buf[256];
        while (std::fgets(buf, sizeof buf, f)) out += buf;
        pclose(f);
    }
    return out;
}

std::string slurp(const vt::fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Starts the game in `dir` on `display` ("" for none), output into files there.
pid_t start_game(const vt::ScratchDir& dir, const std::string& display) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    if (chdir(dir.path.c_str()) != 0) _exit(127);
    unsetenv("WAYLAND_DISPLAY");
    if (display.empty()) {
        unsetenv("DISPLAY");
        setenv("SDL_VIDEODRIVER", "x11", 1);
    } else {
        setenv("DISPLAY", display.c_str(), 1);
    }
    // SDL leaves its D-Bus connection to the end of the process, which the
    // leak checker would count; the headless tests check our own leaks.
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    const int out = open("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int in = open("/dev/null", O_RDONLY);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    execl(VELMORAN_BINARY, VELMORAN_BINARY, static_cast<char*>(nullptr));
    _exit(127);
}

// The exit status, or -1 when it did not end in time (it is then killed).
int wait_for_exit(pid_t pid, std::chrono::seconds limit) {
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
bool eventually(const std::function<bool()>& done, std::chrono::seconds limit = 30s) {
    for (const auto end = Clock::now() + limit; Clock::now() < end; std::this_thread::sleep_for(200ms))
        if (done()) return true;
    return done();
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!x11.ok()) GTEST_SKIP() << "libX11 cannot be loaded";
        if (shell("command -v xdotool").empty()) GTEST_SKIP() << "xdotool is not installed";
        if (display.name.empty()) GTEST_SKIP() << "Xvfb cannot start";
        eventually([&] { return (x = x11.open(display.name.c_str())) != nullptr; }, 10s);
        if (!x) GTEST_SKIP() << "cannot connect to Xvfb on " << display.name;
    }
    void TearDown() override {
        if (game > 0 && waitpid(game, nullptr, WNOHANG) == 0) {
            kill(game, SIGKILL);
            waitpid(game, nullptr, 0);
        }
        if (x) x11.close(x);
    }

    std::string xdotool(const std::string& args) { return shell("DISPLAY=" + display.name + " xdotool " + args + " 2>/dev/null"); }

    // Does the window show `screen` scaled by the largest whole factor
    // that fits, centred on black?
    bool shows(::Window id, const vt::Picture& screen, int& scale) {
        XWindowAttributes a;
        if (!x11.attributes(x, id, &a)) return false;
        XImage* image = x11.get_image(x, id, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
        if (!image) return false;
        scale = std::max(1, std::min(a.width / 640, a.height / 480));
        const int left = (a.width - 640 * scale) / 2, top = (a.height - 480 * scale) / 2;
        bool same = true;
        for (int y = 0; y < a.height && same; ++y)
            for (int px = 0; px < a.width && same; ++px) {
                const int sx = (px - left) / scale, sy = (y - top) / scale;
                const bool inside = px >= left && y >= top && sx < 640 && sy < 480;
                const std::uint32_t want = inside ? kPalette[screen.at(sx, sy)] : 0;
                same = (XGetPixel(image, px, y) & 0xFFFFFF) == want;
            }
        XDestroyImage(image);
        return same;
    }

    void request_close(::Window id) {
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
};

TEST_F(WindowTest, ShowsTheScreenTakesKeysAndClosesThroughTheFarewell) {
    // What the window must show, from the headless runner.
    vt::ScratchDir reference;
    const auto made = vt::run_headless(reference, "wait\nscreenshot title.png\nkey i\nwait\nscreenshot page.png\n");
    ASSERT_EQ(made.status, 0) << made.err;
    const vt::Picture title = vt::read_png(reference.file("title.png"));
    const vt::Picture page = vt::read_png(reference.file("page.png"));

    vt::ScratchDir dir;
    game = start_game(dir, display.name);
    ASSERT_GT(game, 0);

    ::Window id = 0;
    ASSERT_TRUE(eventually([&] {
        id = std::strtoul(xdotool("search --name '^velmoran$'").c_str(), nullptr, 10);
        return id != 0;
    })) << slurp(dir.file("stderr.txt"));
    int scale = 0;
    EXPECT_TRUE(eventually([&] { return shows(id, title, scale); })) << "the title screen, scale " << scale;
    EXPECT_GE(scale, 2) << "a 1280 x 1024 display has room for twice the size";

    // Keys reach the game by their physical position.
    xdotool("windowfocus --sync " + std::to_string(id));
    xdotool("key i");
    EXPECT_TRUE(eventually([&] { return shows(id, page, scale); })) << "the page after i";

    // Resized, the screen is shown at the largest whole factor that fits.
    xdotool("windowsize --sync " + std::to_string(id) + " 900 700");
    EXPECT_TRUE(eventually([&] { return shows(id, page, scale) && scale == 1; })) << "scale " << scale;

    request_close(id);
    EXPECT_EQ(wait_for_exit(game, 30s), 0) << slurp(dir.file("stderr.txt"));
    EXPECT_EQ(slurp(dir.file("stdout.txt")), vt::kFarewell);
}

TEST(WindowWithoutDisplay, SaysSoInOneLineNamingHeadless) {
    vt::ScratchDir dir;
    const pid_t game = start_game(dir, "");
    ASSERT_GT(game, 0);
    EXPECT_EQ(wait_for_exit(game, 30s), 1);
    const std::string err = slurp(dir.file("stderr.txt"));
    EXPECT_NE(err.find("--headless"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(slurp(dir.file("stdout.txt")), "");
}

}  // namespace
