#pragma once
// The match state as one JSON object, for scripts and tests.
#include <string>

namespace vm {

std::string match_state_json();

}  // namespace vm
