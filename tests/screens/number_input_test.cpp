// Reading the editor's typed values: "%d" into a 16-bit field, "%f" into a float.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

#include "screens/number_input.h"

namespace vm {
namespace {

// Leading blanks and one sign are skipped, digits are read until the first non-digit, and the
// value is clamped to -32768..32767; no digit right after the optional sign gives nullopt, so "+
// 5" and ".5" fail while "3.7" gives 3.
TEST(NumberInput, IntegersSaturateAndIgnoreTheRestOfTheLine) {
    struct Case { const char* line; std::optional<int> value; };
    const Case cases[] = {
        {"42", 42},           {"  \t42", 42},       {"+7", 7},           {"-0", 0},
        {"12abc", 12},        {"3.7", 3},           {"1 2", 1},          {"-15x", -15},
        {"32767", 32767},     {"32768", 32767},     {"-32768", -32768},  {"-32769", -32768},
        {"70000", 32767},     {"99999999999999999999", 32767},           {"-99999999999999999999", -32768},
        {"", std::nullopt},   {"abc", std::nullopt}, {"-", std::nullopt}, {"+ 5", std::nullopt},
        {"x12", std::nullopt}, {".5", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto got = parse_integer(c.line);
        // has_value is checked before *got is read, so a wrong empty result stops the case.
        ASSERT_EQ(got.has_value(), c.value.has_value()) << '"' << c.line << '"';
        if (got) {
            EXPECT_EQ(*got, *c.value) << '"' << c.line << '"';
        }
    }
}

// Decimal forms with an optional exponent are read up to the first unusable character: "1e" gives
// 1, "0x10" gives only its 0, and nan or inf words are refused.
TEST(NumberInput, RealsAreDecimalNumbersOnly) {
    struct Case { const char* line; std::optional<float> value; };
    const Case cases[] = {
        {"3.5", 3.5f},      {" .5", 0.5f},     {"5.", 5.0f},       {"-.25", -0.25f},   {"2", 2.0f},
        {"1e2", 100.0f},    {"1E-1x", 0.1f},   {"1e", 1.0f},       {"0.5 1.5", 0.5f},  {"0.01", 0.01f},
        {"0x10", 0.0f},  // no hexadecimal forms
        {"", std::nullopt}, {".", std::nullopt}, {"-", std::nullopt}, {"e5", std::nullopt},
        {"nan", std::nullopt}, {"inf", std::nullopt}, {"-infinity", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto got = parse_real(c.line);
        ASSERT_EQ(got.has_value(), c.value.has_value()) << '"' << c.line << '"';
        if (got) {
            // Floats are compared exactly, since each expected literal is the nearest float to the
            // same decimal text.
            EXPECT_EQ(*got, *c.value) << '"' << c.line << '"';
        }
    }
    // Too large for a float: infinity, which the editor's limit turns into 2.0.
    EXPECT_EQ(parse_real("1e999"), std::numeric_limits<float>::infinity());
}

}  // namespace
}  // namespace vm
