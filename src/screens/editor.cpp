// The parameter editor: the ten play parameters, lettered A to J, changed
// one at a time between matches.
#include "screens/editor.h"

#include <cstdio>
#include <string>

#include "arena/match_state.h"
#include "platform/fonts.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/text.h"
#include "screens/number_input.h"
#include "screens/title.h"

namespace vm {

namespace {

struct IntegerParameter {
    const char* label;
    int16 GameParams::*field;
    int16 low, high;
};

// A to I. Where nothing downstream sets a bound we chose one that keeps
// every use safe: the clock shows three digits, the gauge scales divide by
// ammo and fuel, a shot's 16-bit velocity gets a fifth of max_speed added,
// and the destruction sequence divides by shot_duration.
const IntegerParameter kIntegerParameters[] = {
    {"Game time", &GameParams::game_time, 1, 999},
    {"Ammo", &GameParams::ammo, 1, 999},
    {"Fuel", &GameParams::fuel, 1, 999},
    {"Acceleration", &GameParams::acceleration, 0, 999},
    {"Maximum speed", &GameParams::max_speed, 0, 2999},
    {"Shot speed", &GameParams::shot_speed, 0, 9999},
    {"Shot duration", &GameParams::shot_duration, 1, 9999},
    {"Game speed", &GameParams::game_speed, 0, 9999},
    {"CPU speed", &GameParams::cpu_speed, 0, 499},
};
constexpr int kIntegerCount = sizeof kIntegerParameters / sizeof kIntegerParameters[0];

const char* const kShotPowerLabel = "Shot power";
const float kShotPowerLow = 0.01f;  // the float nearest 0.01, just below it
const float kShotPowerHigh = 2.0f;

const char* const kTenBlanks = "          ";

void print_list() {
    set_text_color(7);
    set_text_position(10, 0);
    char line[96];
    for (int i = 0; i < kIntegerCount; ++i) {
        const IntegerParameter& p = kIntegerParameters[i];
        // The trailing blanks wipe the digits of a longer old value.
        std::snprintf(line, sizeof line, "%s%c) %s : %d    \n", kTenBlanks, 'A' + i, p.label, params.*p.field);
        print_text(line);
    }
    std::snprintf(line, sizeof line, "%sJ) %s : %4.2f     \n", kTenBlanks, kShotPowerLabel,
                  static_cast<double>(params.shot_power));
    print_text(line);
}

// The character code of the next keystroke; function and cursor keys
// (code 0) are passed over.
int read_character() {
    wait_for_key();
    int ch = read_key() & 0xFF;
    while (ch == 0) ch = read_key() & 0xFF;
    return ch;
}

void print_prompt(const char* label) {
    const std::string prompt = std::string(kTenBlanks) + label + " : ";
    print_text(prompt.c_str());
}

int16 limited(int16 value, int16 low, int16 high) { return value < low ? low : value > high ? high : value; }

void edit_integer(const IntegerParameter& p) {
    print_prompt(p.label);
    int16& field = params.*p.field;
    if (const auto value = parse_integer(read_value_line())) field = *value;
    field = limited(field, p.low, p.high);
}

void edit_shot_power() {
    print_prompt(kShotPowerLabel);
    float& field = params.shot_power;
    if (const auto value = parse_real(read_value_line())) field = *value;
    if (static_cast<double>(field) < 0.01) field = kShotPowerLow;
    if (field > kShotPowerHigh) field = kShotPowerHigh;
}

void print_blanks(int count) { print_text(std::string(static_cast<std::size_t>(count), ' ').c_str()); }

}  // namespace

void edit_parameters() {
    clear_screen(0);
    draw_star_backdrop();
    draw_screen_banner();
    move_to(152, 440);
    set_font("rph15b");
    set_color(3);
    draw_font_text("Press letter to change or ENTER when done");

    for (;;) {
        print_list();
        const int ch = read_character();

        set_text_position(25, 0);
        set_text_color(4);
        print_blanks(76);
        set_text_position(25, 0);

        const int letter = (ch >= 'a' && ch <= 'z') ? ch - 'a' + 'A' : ch;
        if (letter >= 'A' && letter < 'A' + kIntegerCount)
            edit_integer(kIntegerParameters[letter - 'A']);
        else if (letter == 'J')
            edit_shot_power();

        set_text_position(25, 0);
        print_blanks(73);
        if (ch == 13) break;
    }

    time_left = params.game_time;
    fuel_scale = static_cast<float>(200.0 / params.fuel);
    ammo_scale = static_cast<float>(200.0 / params.ammo);
}

}  // namespace vm
