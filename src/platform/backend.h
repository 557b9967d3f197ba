#pragma once
// The one small interface between the game and whatever shows its screen
// and feeds its keyboard: a window, the headless script runner, a page.
// The game never calls a backend directly; it calls the free functions
// below, which the platform operations use as well.

namespace vm {

class InputSource;

class Backend {
public:
    virtual ~Backend() = default;
    // Graphics mode entered or left (the window opens or closes).
    virtual void open_display() = 0;
    virtual void close_display() = 0;
    // The end of a play frame: show it and keep the frame rate.
    virtual void frame_done() = 0;
    // The game waits for a key or console line that is not there yet.
    // Returns once something may have arrived; never spins.
    virtual void wait_for_input() = 0;
    // The exhaust display inside a thrust: `rounds` rounds of the wait,
    // with the screen shown while it lasts.
    virtual void exhaust_wait(int rounds) = 0;
    // A short audible beep, where sound exists.
    virtual void beep() = 0;
    // The players' own keyboard and controllers as an input source, where
    // the backend reads any; it feeds them to the game only while it is
    // the source in use (platform/input_source.h).
    virtual InputSource* players_input() { return nullptr; }
    // Online play waits for the other machine: take the window's events
    // now (closing it ends the game), without waiting.
    virtual void keep_responsive() {}
    // Online play lets the other machine catch up: the next frame of play
    // is shown this much later than its pace says.
    virtual void hold_pace(int /*microseconds*/) {}
    // A short line about the connection, shown in the window's title.
    virtual void show_status(const char* /*text*/) {}
    // A watcher far behind the match catches up: frames and the exhaust's
    // waits take no time, and only some frames are shown, until it is off.
    virtual void hurry(bool /*on*/) {}
};

void set_backend(Backend* backend);  // the backend is owned by the caller
Backend& backend();

// Throws QuitRequested once SIGHUP or SIGTERM has come (stop_signals.h).
void end_if_stopped();

// What the game calls.
inline void end_frame() {
    backend().frame_done();
    end_if_stopped();
}
inline void wait_for_input() {
    end_if_stopped();
    backend().wait_for_input();
}
inline void exhaust_wait(int rounds) { backend().exhaust_wait(rounds); }

}  // namespace vm
