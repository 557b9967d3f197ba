/*
 * Turns one typed console line into an editor value. read_value_line rereads from the same text
 * cursor until a line holds more than blanks. parse_integer and parse_real then read only the
 * number at its start, after blanks, ignore the rest, and return nothing when no digits begin it.
 */
#include "screens/number_input.h"

#include <cstdlib>

#include "platform/console.h"
#include "platform/text.h"

namespace vm {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::size_t skip_blanks(std::string_view s, std::size_t i) {
    while (i < s.size() && is_blank(s[i])) ++i;
    return i;
}

std::size_t skip_digits(std::string_view s, std::size_t i) {
    while (i < s.size() && is_digit(s[i])) ++i;
    return i;
}

}  // namespace

std::optional<int16> parse_integer(std::string_view line) {
    std::size_t i = skip_blanks(line, 0);
    bool negative = false;
    // A single sign is taken, so "+-5" stops at the next check because '-' is not a digit.
    if (i < line.size() && (line[i] == '+' || line[i] == '-')) negative = line[i++] == '-';
    if (i >= line.size() || !is_digit(line[i])) return std::nullopt;
    long magnitude = 0;
    for (; i < line.size() && is_digit(line[i]); ++i) {
        magnitude = magnitude * 10 + (line[i] - '0');
        // Capping at 32768 lets "-32768" through exactly, while "40000" ends as 32767 and "-40000"
        // as -32768.
        if (magnitude > 32768) magnitude = 32768;  // saturated; more digits change nothing
    }
    const long value = negative ? -magnitude : magnitude;
    return static_cast<int16>(value > 32767 ? 32767 : value);
}

std::optional<float> parse_real(std::string_view line) {
    const std::size_t start = skip_blanks(line, 0);
    std::size_t i = start;
    if (i < line.size() && (line[i] == '+' || line[i] == '-')) ++i;
    const std::size_t whole_end = skip_digits(line, i);
    // Digits on either side of the point are enough: ".5" and "5." are numbers, but a lone "." is
    // not.
    bool any_digit = whole_end > i;
    i = whole_end;
    if (i < line.size() && line[i] == '.') {
        const std::size_t fraction_end = skip_digits(line, i + 1);
        any_digit = any_digit || fraction_end > i + 1;
        i = fraction_end;
    }
    if (!any_digit) return std::nullopt;
    if (i < line.size() && (line[i] == 'e' || line[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < line.size() && (line[j] == '+' || line[j] == '-')) ++j;
        const std::size_t exponent_end = skip_digits(line, j);
        if (exponent_end > j) i = exponent_end;  // an "e" without digits is not part of the number
    }
    // Only the checked prefix reaches strtof, so hex forms, "inf" and "nan" never do.
    const std::string number(line.substr(start, i - start));
    return std::strtof(number.c_str(), nullptr);
}

std::string read_value_line() {
    const TextPosition at = text_position();
    for (;;) {
        // Each retry puts the cursor back at the start, so a blank line is echoed over the
        // previous try rather than below it.
        set_text_position(at.row, at.column);
        std::string line = read_console_line();
        if (skip_blanks(line, 0) < line.size()) return line;
    }
}

}  // namespace vm
