// The title screen and the instructions page.
#include "screens/title.h"

#include <cstdint>
#include <initializer_list>

#include "arena/match_state.h"
#include "platform/fonts.h"
#include "platform/graphics.h"
#include "platform/key_layout.h"
#include "platform/keyboard.h"
#include "platform/keymap.h"
#include "platform/text.h"

namespace vm {

namespace {

// Plain and shifted codes for I, P and C; the title screen takes all three letters, the
// instructions page only P and C.
constexpr std::uint16_t kLowerI = key_code(PhysicalKey::I, KeyForm::plain);
constexpr std::uint16_t kUpperI = key_code(PhysicalKey::I, KeyForm::shift);
constexpr std::uint16_t kLowerP = key_code(PhysicalKey::P, KeyForm::plain);
constexpr std::uint16_t kUpperP = key_code(PhysicalKey::P, KeyForm::shift);
constexpr std::uint16_t kLowerC = key_code(PhysicalKey::C, KeyForm::plain);
constexpr std::uint16_t kUpperC = key_code(PhysicalKey::C, KeyForm::shift);

// Whole codes are compared, so Ctrl or Alt with a letter never counts.
std::uint16_t read_one_of(std::initializer_list<std::uint16_t> accepted) {
    // Loops on read_key, discarding every code not in the list.
    for (;;) {
        const std::uint16_t code = read_key();
        for (const std::uint16_t a : accepted)
            if (code == a) return code;
    }
}

bool is_change_key(std::uint16_t code) { return code == kLowerC || code == kUpperC; }

// A run of the double horizontal line (0xCD in the PC character set).
void print_double_line(int length) {
    for (int i = 0; i < length; ++i) print_text("\xCD");
}

void print_blanks(int count) {
    for (int i = 0; i < count; ++i) print_text(" ");
}

void show_instructions() {
    clear_screen(0);
    draw_star_backdrop();
    draw_screen_banner();

    // The first rows keep the text colour the graphics mode starts with.
    set_text_position(10, 0);
    print_text("     This game is a 2 player space combat simulator.  The object is very\n");
    print_text("     simple, to destroy the other player's ship.  While this may sound easy\n");
    print_text("     at first, you are hindered by obstruction from a nearby star, and limited\n");
    print_text("     fuel and ammunition.  Game play parameters may be adjusted to your\n");
    print_text("     liking, creating a different game every time you play!  During play,\n");
    print_text("     ship control keys are as follows :\n\n\n");

    set_text_color(6);
    print_text("          function      left player     right player     method\n");
    // The underline matches the heading above: 10 blanks, then runs of 8, 11, 12 and 8 under
    // function, left player, right player and method, with 6, 5 and 5 blanks between them.
    print_blanks(10);
    print_double_line(8);
    print_blanks(6);
    print_double_line(11);
    print_blanks(5);
    print_double_line(12);
    print_blanks(5);
    print_double_line(8);
    print_text("\n");

    set_text_color(14);
    // key_table_rows gives the rows for a chosen layout; when it returns null, the built-in rows
    // below are printed instead.
    if (const char* rows = key_table_rows()) {  // the players chose other keys
        print_text(rows);
    } else {
        print_text("          Rotate left   left Ctrl key   Right Alt key    Hold down\n");
        print_text("          Rotate right  left Alt key    Right Ctrl key   Hold down\n");
        print_text("          Fire          d key           F11 key          Tap\n");
        print_text("          Thrust        f key           F12 key          Tap\n");
    }
    // The quit row is printed under either table.
    print_text("          Quit the current round        ESC key          Tap\n");

    move_to(152, 440);
    set_font("rph15b");
    set_color(3);
    draw_font_text("Press (P)lay game or (C)hange parameters");

    const std::uint16_t code = read_one_of({kLowerP, kUpperP, kLowerC, kUpperC});
    open_editor = is_change_key(code) ? 1 : 0;
}

}  // namespace

void show_title_screens() {
    // There is no clear here, because start_up cleared the screen just before, so the stars go
    // straight onto it.
    draw_star_backdrop();

    // The title is drawn twice, in colour 1 at (92,39) and then in colour 9 one pixel right and
    // down at (93,40), so the first shows only as an edge.
    move_to(92, 39);
    set_font("vh100w50");
    set_color(1);
    draw_font_text("VELMORAN");
    move_to(93, 40);
    set_font("vh100w50");
    set_color(9);
    draw_font_text("VELMORAN");

    move_to(138, 140);
    set_font("rph28b");
    set_color(1);
    draw_font_text("A duel around a hungry star");

    move_to(108, 455);
    set_font("rph15b");
    set_color(3);
    draw_font_text("Press (I)nstructions, (P)lay game, or (C)hange parameters");

    const std::uint16_t code = read_one_of({kLowerI, kUpperI, kLowerP, kUpperP, kLowerC, kUpperC});
    open_editor = is_change_key(code) ? 1 : 0;
    if (code == kLowerI || code == kUpperI) show_instructions();
}

}  // namespace vm
