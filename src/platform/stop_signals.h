#pragma once
// SIGHUP (the terminal went away) and SIGTERM (asked to stop) end the
// program as a closed window does: at the next frame end or wait for
// input, through the farewell, with the recording complete.
namespace vm {

// Installs the handlers (the program does, once, before the game starts).
void catch_stop_signals();
// One of them has come; the game's next frame end or wait ends it.
bool stop_requested();

}  // namespace vm
