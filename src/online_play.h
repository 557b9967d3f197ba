#pragma once
// The runs that put a frame runner of their own under the match loop:
// --sync-test, and online play (--host, --join).
#include "cli/command_line.h"

namespace vm {

class Backend;
class InputSource;
class ScriptPlayer;
class SyncTest;

// Installs the sync test's frame runner for the match to come (nullptr
// takes it away again).
void use_sync_test(SyncTest* test);

// Connects to the other machine (--host waits for it, --join finds it),
// then plays the match on `backend` with this machine's own input from
// `local` (the window's devices, or `script`), and returns the exit status
// (README, "Online play").
int play_online(Backend& backend, CommandLine& args, InputSource& local, ScriptPlayer* script);

}  // namespace vm
