#pragma once
// The game's integers are signed 16-bit words whose arithmetic wraps.
// These helpers make every such step explicit instead of leaning on
// implementation-defined conversions scattered through the code.
#include <cstdint>

namespace vm {

using int16 = std::int16_t;

// The low 16 bits of v, read as a signed word.
constexpr int16 wrap16(std::int32_t v) {
    return static_cast<int16>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(v)));
}
constexpr int16 add16(int16 a, int16 b) { return wrap16(std::int32_t{a} + b); }
constexpr int16 sub16(int16 a, int16 b) { return wrap16(std::int32_t{a} - b); }
constexpr int16 mul16(int16 a, int16 b) { return wrap16(std::int32_t{a} * b); }

// A float turned into an integer truncates toward zero and keeps the low
// 16 bits: the game stores such results in 16-bit words.
inline int16 trunc16(double v) { return wrap16(static_cast<std::int32_t>(static_cast<long long>(v))); }

}  // namespace vm
