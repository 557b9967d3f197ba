#pragma once
// A runner script read from a file, for every entry point that takes one
// (--script, --replay, the page's ?script=).
#include <string>
#include <vector>

#include "platform/backends/headless_script.h"

namespace vm {

// Reads and checks the script in `path`, which must be a regular file.
// Returns "" with the commands in `commands`, or one line saying what is
// wrong ("cannot read script PATH: REASON", "PATH:LINE: ...").
std::string load_script_file(const std::string& path, std::vector<ScriptCommand>& commands);

}  // namespace vm
