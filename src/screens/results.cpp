// The screens that end play: the round result and the final result.
#include "screens/results.h"

#include <cstdint>
#include <cstdio>
#include <initializer_list>

#include "arena/match_state.h"
#include "arena/round_setup.h"
#include "arena/shots.h"
#include "platform/fonts.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/keymap.h"
#include "platform/pictures.h"
#include "screens/title.h"

namespace vm {

namespace {

// Whole key codes for S and C in plain and shifted form, which the final screen accepts besides
// Esc.
constexpr std::uint16_t kLowerS = key_code(PhysicalKey::S, KeyForm::plain);
constexpr std::uint16_t kUpperS = key_code(PhysicalKey::S, KeyForm::shift);
constexpr std::uint16_t kLowerC = key_code(PhysicalKey::C, KeyForm::plain);
constexpr std::uint16_t kUpperC = key_code(PhysicalKey::C, KeyForm::shift);

void font_text_at(int x, int y, const char* font, int colour, const char* text) {
    move_to(x, y);
    set_font(font);
    set_color(colour);
    draw_font_text(text);
}

void draw_number_at(int x, int y, int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%d", value);
    move_to(x, y);
    draw_font_text(text);
}

// Whole codes: keypad Enter and Ctrl or Alt forms of a letter never count.
std::uint16_t wait_for_one_of(std::initializer_list<std::uint16_t> accepted) {
    // Keys outside the list are read and dropped, and the loop ends only on a listed code.
    for (;;) {
        wait_for_key();
        const std::uint16_t code = read_key();
        for (const std::uint16_t a : accepted)
            if (code == a) return code;
    }
}

// The clip goes back to the whole screen first, so the clear and the backdrop cover all of it
// after play drew within a narrower region.
void clear_for_screen() {
    set_clip_region(0, 0, 640, 480);
    set_color(0);
    clear_screen(0);
    draw_star_backdrop();
    draw_screen_banner();
}

// The heading and both scores in "%d" below it.
void draw_scores(int title_x, int title_y, const char* title, int scores_y) {
    font_text_at(title_x, title_y, "rph28b", 12, title);
    set_font("h28w16");
    set_color(4);
    draw_number_at(100, scores_y, players[1].score);
    draw_number_at(500, scores_y, players[2].score);
}

// Each ship's first picture is drawn at x 105 or 505, five pixels right of the score drawn above
// it at 100 or 500.
void draw_ships_at(int y) {
    put_image(105, y, ship_pictures[1][0], PutMode::XOR);
    put_image(505, y, ship_pictures[2][0], PutMode::XOR);
}

}  // namespace

void show_round_result() {
    // With time_left at zero, run_rounds returns right after this, and run_game goes on to the
    // final result.
    if (time_left <= 0) {  // the clock ended the match: straight to the final score
        discard_shots();
        return;
    }
    clear_for_screen();
    draw_scores(243, 195, "Scores :", 300);

    // The wait message is drawn and the pictures are reloaded. clear_screen(1), inside a clip
    // around that strip, then wipes the message before the full region returns.
    if (reload_pictures == 1) {
        font_text_at(152, 440, "rph15b", 3, "          Please wait, reloading graphics");
        reload_pictures = 0;
        reload_ship_pictures();
        set_clip_region(152, 440, 488, 479);
        clear_screen(1);
        set_clip_region(0, 0, 640, 480);
    }
    draw_ships_at(250);
    discard_shots();
    font_text_at(150, 440, "rph15b", 3, "Press ENTER to start next round or ESC to quit");

    const std::uint16_t code = wait_for_one_of({kEnterKey, kEscKey});
    // The next round draws within the top 450 rows, which leaves the bottom strip outside it.
    set_clip_region(0, 0, 640, 450);
    // Esc ends the match by zeroing the clock, which run_rounds checks after this returns.
    if (code == kEscKey)
        time_left = 0;
    else
        setup_round();
}

void show_final_result() {
    clear_for_screen();
    draw_scores(208, 150, "Final Scores :", 250);
    draw_ships_at(200);

    // The leading blanks shift the shorter verdicts rightward, since all three are drawn from x
    // 100.
    const char* verdict = "       The game is a draw!";
    if (players[1].score > players[2].score)
        verdict = " The left player is the winner";
    else if (players[1].score < players[2].score)
        verdict = "The right player is the winner";
    font_text_at(100, 330, "rph28b", 5, verdict);
    font_text_at(78, 440, "rph15b", 3, "Please choose (S)tart next game, (C)hange options, or ESC to quit");

    const std::uint16_t code = wait_for_one_of({kLowerS, kUpperS, kLowerC, kUpperC, kEscKey});
    // These two flags steer run_game's loop: Esc ends it, C opens the editor before the next
    // match, and S plays again with the same parameters.
    keep_playing = code == kEscKey ? 0 : 1;
    open_editor = (code == kLowerC || code == kUpperC) ? 1 : 0;

    if (reload_pictures == 1 && keep_playing == 1) {
        reload_pictures = 0;
        reload_ship_pictures();
    }
    // A new match starts from zero scores and the full game time. Its countdown, formed by mul16,
    // is five times cpu_speed, so a cpu_speed of 20 gives 100.
    if (keep_playing == 1) {
        players[1].score = players[2].score = 0;
        time_left = params.game_time;
        tick_countdown = mul16(params.cpu_speed, 5);
    }
}

}  // namespace vm
