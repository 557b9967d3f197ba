#pragma once
// The numbers the parameter editor reads from the console: one typed line
// per value, read as "%d" into a 16-bit field or "%f" into a float.
#include <optional>
#include <string>
#include <string_view>

#include "arena/int16.h"

namespace vm {

// The integer at the start of a line (after blanks), saturated to the
// 16-bit range; nothing if the line does not begin with one. The rest of
// the line is ignored.
std::optional<int16> parse_integer(std::string_view line);
// Likewise a decimal number, as a float ("inf" and "nan" are not numbers).
std::optional<float> parse_real(std::string_view line);

// Reads console lines until one holds more than blanks; each is echoed
// from the text cursor where the reading started.
std::string read_value_line();

}  // namespace vm
