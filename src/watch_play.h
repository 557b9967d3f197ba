#pragma once
// Watching an online match (--watch HOST[:PORT]): the host's match, a few
// frames behind, on this machine's window or headless runner.
#include "cli/command_line.h"

namespace vm {

class Backend;
class InputSource;
class ScriptPlayer;

// Connects to the host and plays its match from what it sends on
// `backend`; `local` (the window's devices, or `script`) is read only for
// leaving. Returns the exit status (README, "Watching a match").
int watch_online(Backend& backend, CommandLine& args, InputSource& local, ScriptPlayer* script);

}  // namespace vm
