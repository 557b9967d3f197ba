// The window's options and own keys: the standard layout chosen in the
// settings file and played through X key presses, the screenshot key, the frame log, smooth scaling, and
// borderless fullscreen on its key with and without a window manager.
#include <set>

#include "window/window_harness.h"

namespace {

using namespace wt;

std::vector<std::vector<std::string>> log_lines(const std::string& text) {
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::vector<std::string> f;
        for (std::string w; fields >> w;) f.push_back(w);
        lines.push_back(f);
    }
    return lines;
}

TEST_F(WindowTest, StandardLayoutFromTheSettingsFileScreenshotKeyAndFrameLog) {
    vt::ScratchDir dir;
    // The standard layout with a second fire key for the right player, and
    // muted: no sound library is even asked (one would leave files of its own).
    const std::string settings = "keys = standard\np2_fire = f11 rshift\nmute = yes\n";
    vt::fs::create_directories(dir.file("config/velmoran"));
    dir.write("config/velmoran/settings.cfg", settings);
    ASSERT_TRUE(start(dir, {"--seed", "9", "--record", "match.txt"}, {"VELMORAN_FRAME_LOG=frames.log"}))
        << slurp(dir.file("stderr.txt"));
    ASSERT_TRUE(settled()) << "the title screen";
    focus();
    tap(key::P);
    std::this_thread::sleep_for(500ms);
    hold(key::LCtrl, 300ms);
    hold(key::LAlt, 300ms);
    hold(key::RAlt, 300ms);
    hold(key::RCtrl, 300ms);
    tap(key::D + " " + key::F11 + " " + key::F9 + " " + key::F12 + " " + key::RShift);
    std::this_thread::sleep_for(500ms);
    tap(key::F);
    std::this_thread::sleep_for(500ms);
    tap(key::Esc);
    std::this_thread::sleep_for(500ms);
    tap(key::Esc);
    std::this_thread::sleep_for(500ms);
    tap(key::Esc);
    ASSERT_EQ(wait_for_exit(game, 60s), 0) << slurp(dir.file("stderr.txt"));

    // Every play action of both players came from the standard layout's keys.
    const std::string script = slurp(dir.file("match.txt"));
    for (const char* line : {"hold lctrl\n", "hold lalt\n", "hold ralt\n", "hold rctrl\n", "key 0x2064\n",
                             "key 0x8500\n", "key 0x8600\n", "key 0x2166\n"})
        EXPECT_NE(script.find(line), std::string::npos) << line << "in\n" << script;
    EXPECT_NE(script.find("key 0x8500\n", script.find("key 0x8500\n") + 1), std::string::npos)
        << "right Shift fires too";
    EXPECT_EQ(script.find("key 0x4300"), std::string::npos) << "the screenshot key is the window's own";

    // The screenshot, numbered, said in one line.
    EXPECT_EQ(slurp(dir.file("stderr.txt")), "velmoran: screen saved as velmoran-0001.png\n");
    const vt::Picture shot = vt::read_png(dir.file("velmoran-0001.png"));
    EXPECT_EQ(shot.width, 640);
    EXPECT_EQ(shot.height, 480);

    // One line per present: time, kind, cost, pixels sent, and the time of
    // a key press when one came since the line before.
    const auto lines = log_lines(slurp(dir.file("frames.log")));
    ASSERT_GT(lines.size(), 60u);
    long long last = 0;
    int with_key = 0;
    std::vector<long> play_pixels;
    for (const auto& f : lines) {
        ASSERT_TRUE(f.size() == 4 || f.size() == 5) << f.size();
        const long long time = std::stoll(f[0]);
        EXPECT_GE(time, last);
        last = time;
        EXPECT_TRUE(f[1] == "play" || f[1] == "menu" || f[1] == "exhaust") << f[1];
        EXPECT_GE(std::stoll(f[2]), 0);
        if (f[1] == "play") play_pixels.push_back(std::stol(f[3]));
        if (f.size() == 5) {
            ++with_key;
            EXPECT_LE(std::stoll(f[4]), time) << "a key press before the frame that can show it";
        }
    }
    EXPECT_GE(with_key, 8);
    // Play sends the tiles that changed, not the screen.
    ASSERT_FALSE(play_pixels.empty());
    std::sort(play_pixels.begin(), play_pixels.end());
    EXPECT_LT(play_pixels[play_pixels.size() / 2], 640 * 480 / 20);

    // And the window remembered nothing on disk.
    std::set<std::string> made;
    for (const auto& entry : vt::fs::recursive_directory_iterator(dir.path))
        if (!entry.is_symlink() && !entry.is_directory()) made.insert(vt::fs::relative(entry.path(), dir.path));
    EXPECT_EQ(made, (std::set<std::string>{"config/velmoran/settings.cfg", "frames.log", "match.txt", "stderr.txt",
                                           "stdout.txt", "velmoran-0001.png"}));
    EXPECT_EQ(slurp(dir.file("config/velmoran/settings.cfg")), settings);
}

TEST_F(WindowTest, SmoothScalingFillsTheWindowAtFourToThree) {
    vt::ScratchDir dir;
    ASSERT_TRUE(start(dir, {"--smooth"})) << slurp(dir.file("stderr.txt"));
    xdotool("windowsize --sync " + std::to_string(id) + " 1000 600");
    // 800 x 600 in the middle, filtered, where whole multiples would give
    // 640 x 480: the stars of the title screen reach beyond that.
    int left = 0, right = 0, top = 0, bottom = 0;
    const bool filled = eventually([&] {
        const auto g = grab();
        if (!g || g->width != 1000 || g->height != 600) return false;
        left = 1000, right = -1, top = 600, bottom = -1;
        for (int y = 0; y < g->height; ++y)
            for (int px = 0; px < g->width; ++px)
                if (g->at(px, y)) {
                    left = std::min(left, px), right = std::max(right, px);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
        return left >= 100 && right < 900 && left < 180 && right >= 820 && top < 60 && bottom >= 540;
    });
    EXPECT_TRUE(filled) << "drawn within x " << left << ".." << right << ", y " << top << ".." << bottom;
    request_close();
    EXPECT_EQ(wait_for_exit(game, 30s), 0);
}

// A window manager of its own for this test: fullscreen is its business.
// evilwm is given the "fixed" font (package xfonts-base): without a font it
// can load it stops at once.
struct WindowManager {
    explicit WindowManager(const std::string& display) {
        pid = fork();
        if (pid == 0) {
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            setenv("DISPLAY", display.c_str(), 1);
            execlp("evilwm", "evilwm", "-fn", "fixed", static_cast<char*>(nullptr));
            _exit(127);
        }
        // Running is not enough: it manages the display once it has marked
        // the root window as a window manager does.
        managing = pid > 0 && eventually([&] {
            if (waitpid(pid, nullptr, WNOHANG) != 0) {
                pid = -1;
                return true;
            }
            return shell("DISPLAY=" + display + " xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null")
                       .find("window id") != std::string::npos;
        }, 10s) && pid > 0;
    }
    ~WindowManager() {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    pid_t pid = -1;
    bool managing = false;
};

TEST_F(WindowTest, FullscreenKeyTogglesBorderlessFullscreen) {
    WindowManager manager(display.name);
    ASSERT_TRUE(manager.managing) << "evilwm (package evilwm) did not start managing " << display.name;
    vt::ScratchDir reference;
    ASSERT_EQ(vt::run_headless(reference, "wait\nscreenshot title.png\n").status, 0);
    const vt::Picture title = vt::read_png(reference.file("title.png"));

    vt::ScratchDir dir;
    ASSERT_TRUE(start(dir)) << slurp(dir.file("stderr.txt"));
    ASSERT_TRUE(eventually([&] { return shows(title); }));
    const auto windowed = grab();
    ASSERT_TRUE(windowed);

    focus();
    tap(key::F10);
    int scale = 0;
    EXPECT_TRUE(eventually([&] {
        const auto g = grab();
        return g && g->width == 1280 && g->height == 1024 && shows(title) && (screen(&scale), scale == 2);
    })) << "the whole display, the screen twice its size in the middle";

    focus();
    tap(key::F10);
    EXPECT_TRUE(eventually([&] {
        const auto g = grab();
        return g && g->width == windowed->width && g->height == windowed->height && shows(title);
    })) << "back to the window";

    request_close();
    EXPECT_EQ(wait_for_exit(game, 30s), 0);
    EXPECT_EQ(slurp(dir.file("stderr.txt")), "");
}

// On a bare X server nobody answers a request for fullscreen: the window
// covers the display itself, and comes back where it was, as it was.
TEST_F(WindowTest, FullscreenKeyWithoutAWindowManagerAndBack) {
    vt::ScratchDir reference;
    ASSERT_EQ(vt::run_headless(reference, "wait\nscreenshot title.png\n").status, 0);
    const vt::Picture title = vt::read_png(reference.file("title.png"));

    vt::ScratchDir dir;
    ASSERT_TRUE(start(dir, {"--mute"})) << slurp(dir.file("stderr.txt"));
    ASSERT_TRUE(eventually([&] { return shows(title); }));
    const std::string placed = xdotool("getwindowgeometry " + std::to_string(id));
    const auto windowed = grab();
    ASSERT_TRUE(windowed);
    ASSERT_LT(windowed->height, 1024) << "the window starts smaller than the display";

    for (int round = 0; round < 2; ++round) {
        focus();
        tap(key::F10);
        int scale = 0;
        EXPECT_TRUE(eventually([&] {
            const auto g = grab();
            return g && g->width == 1280 && g->height == 1024 && shows(title) && (screen(&scale), scale == 2);
        })) << "round " << round << ": the whole display, the screen twice its size in the middle";
        EXPECT_NE(xdotool("getwindowgeometry " + std::to_string(id)).find("Position: 0,0"), std::string::npos);

        focus();
        tap(key::F10);
        EXPECT_TRUE(eventually([&] {
            const auto g = grab();
            return g && g->width == windowed->width && g->height == windowed->height && shows(title) &&
                   xdotool("getwindowgeometry " + std::to_string(id)) == placed;
        })) << "round " << round << ": back to the window, where it was:\n" << placed << "now\n"
            << xdotool("getwindowgeometry " + std::to_string(id));
    }

    request_close();
    EXPECT_EQ(wait_for_exit(game, 30s), 0);
    EXPECT_EQ(slurp(dir.file("stderr.txt")), "");
}

}  // namespace
