#pragma once
// The browser page: the screen on a canvas scaled by whole factors, keys
// read by physical position, play paced by animation frames at 60 frames
// per second, the beep through Web Audio. The game's blocking waits stay
// as they are; the build suspends the program in them (ASYNCIFY) and the
// page's glue (web/page/velmoran-page.js) resumes it.
#include <memory>

#include "platform/backend.h"
#include "platform/backends/script_player.h"

namespace vm {

// With a script, the script alone supplies the input, as in the headless
// runner, and the keyboard is ignored; the page shows the run as it goes.
// The input source in use (the script, or a computer pilot around it or
// around the page's keys) hears of every frame's end and every wait.
std::unique_ptr<Backend> make_web_backend(ScriptPlayer* script);

}  // namespace vm
