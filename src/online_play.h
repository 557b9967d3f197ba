#pragma once
// The runs that put a frame runner of their own under the match loop:
// --sync-test, and online play (--host, --join).
#include "cli/command_line.h"

namespace vm {

class SyncTest;

// Installs the sync test's frame runner for the match to come (nullptr
// takes it away again).
void use_sync_test(SyncTest* test);

}  // namespace vm
