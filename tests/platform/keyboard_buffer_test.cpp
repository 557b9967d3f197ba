// The BIOS-style keystroke buffer and the console line input.
#include <gtest/gtest.h>

#include "platform/console.h"
#include "platform/errors.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/text.h"

namespace vm {
namespace {

TEST(KeyBuffer, HoldsSixteenKeystrokesInOrderAndDropsTheRest) {
    clear_keyboard();
    EXPECT_EQ(key_waiting(), 0);
    for (int i = 1; i <= 20; ++i) push_key(static_cast<std::uint16_t>(0x1000 + i));
    EXPECT_EQ(key_waiting(), 0x1001);
    EXPECT_EQ(key_waiting(), 0x1001);  // looking leaves it queued
    for (int i = 1; i <= kKeyBufferSize; ++i) EXPECT_EQ(read_key(), 0x1000 + i);
    EXPECT_EQ(key_waiting(), 0);
    // With nothing to come, a wait ends the program instead of hanging.
    EXPECT_THROW(read_key(), QuitRequested);
}

// 0 means "no key": were it buffered it would stand at the front for ever
// and every later keystroke would be lost.
TEST(KeyBuffer, ZeroNeverEntersTheBuffer) {
    clear_keyboard();
    push_key(0);
    push_key(0x1970);
    enter_key(0);
    EXPECT_EQ(read_key(), 0x1970);
    EXPECT_EQ(key_waiting(), 0);
    std::uint16_t typed[4];
    push_key(0);
    EXPECT_EQ(take_typed_keys(typed, 4), 0);
}

TEST(KeyBuffer, ShiftStateKeepsLeftAndRightApart) {
    set_shift_state(kLeftCtrl | kRightAlt | kCtrl | kAlt);
    EXPECT_EQ(read_shift_state() & 0x0F00, kLeftCtrl | kRightAlt);
    clear_keyboard();
    EXPECT_EQ(read_shift_state(), 0u);
}

TEST(ConsoleLine, TypedKeysEchoAndBackspaceCorrects) {
    set_video_mode(18);
    clear_keyboard();
    set_text_position(25, 30);
    set_text_color(4);
    for (std::uint16_t code : {0x0231, 0x0332, 0x0E08, 0x0433, 0x3920, 0x1C0D}) push_key(code);  // 1 2 BS 3 space Enter
    EXPECT_EQ(read_console_line(), "13 ");
    EXPECT_EQ(text_position().column, 33);
    EXPECT_NE(screen_pixel(29 * 8 + 3, 24 * 16 + 8), -1);
}

TEST(ConsoleLine, TypingStopsAtTheEndOfTheRow) {
    set_video_mode(18);
    clear_keyboard();
    set_text_position(25, 76);
    for (int i = 0; i < 8; ++i) push_key(0x0231);  // 1
    push_key(0x1C0D);
    EXPECT_EQ(read_console_line(), "11111");  // columns 76 to 80
    EXPECT_EQ(screen_pixel(3, 25 * 16 + 8), 0) << "nothing on the next row";
}

TEST(ConsoleLine, ScriptLinesArriveWhole) {
    clear_keyboard();
    push_console_line("");
    push_console_line("42 apples");
    EXPECT_TRUE(console_line_pending());
    EXPECT_EQ(read_console_line(), "");
    EXPECT_EQ(read_console_line(), "42 apples");
    EXPECT_FALSE(console_line_pending());
}

}  // namespace
}  // namespace vm
