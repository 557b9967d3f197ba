#pragma once
// A short square-wave beep through SDL audio. Audio is its own subsystem,
// started after the window: where it fails, the game simply stays silent.
#include <SDL.h>

namespace vm {

class SdlBeeper {
public:
    ~SdlBeeper() { close(); }
    void open();
    void close();
    void beep();

private:
    SDL_AudioDeviceID device_ = 0;
    int rate_ = 0;
};

}  // namespace vm
