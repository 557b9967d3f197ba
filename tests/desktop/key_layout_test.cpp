// Key layouts: every play action reachable from its keys in each layout
// (as the game's own control reader sees it), the arrows layout free of
// Ctrl and Alt, the keys the menus and the window need kept, and the
// instructions page's rows.
#include <gtest/gtest.h>

#include <string>

#include "arena/match_state.h"
#include "arena/round_loop.h"
#include "platform/key_layout.h"
#include "platform/keyboard.h"
#include "platform/typematic.h"

namespace vm {
namespace {

using K = PhysicalKey;
using A = PlayAction;

class Layout : public ::testing::Test {
protected:
    void SetUp() override { clear_keyboard(); }
    void TearDown() override {
        set_key_layout(standard_layout());
        clear_keyboard();
        round_over = 0;
    }

    // Does the game see `action` while `key` is held (rotation) or right
    // after it was pressed (fire, thrust)?
    bool game_sees(K key, A action) {
        clear_keyboard();
        TypematicKeyboard keyboard;
        keyboard.press(key, now);
        const ControlFlags c = read_controls();
        keyboard.release(key, now);
        const int p = action_player(action);
        switch (action) {
            case A::RotateLeft1: case A::RotateLeft2: return c.rotate_left_held[p];
            case A::RotateRight1: case A::RotateRight2: return c.rotate_right_held[p];
            case A::Fire1: case A::Fire2: return c.fire_key[p];
            case A::Thrust1: case A::Thrust2: return c.thrust_key[p];
            default: return false;
        }
    }

    // How many of the eight actions the game sees from one key.
    int actions_seen(K key) {
        int seen = 0;
        for (const A a : kPlayActions) seen += game_sees(key, a);
        return seen;
    }

    const KeyClock::time_point now = KeyClock::time_point() + std::chrono::hours(1);
};

struct Case {
    const char* name;
    const KeyLayout& layout;
};

class EachLayout : public Layout, public ::testing::WithParamInterface<Case> {};

TEST_P(EachLayout, EveryActionIsReachedByExactlyItsKeys) {
    set_key_layout(GetParam().layout);
    for (const A action : kPlayActions) {
        const auto keys = key_layout().keys_for(action);
        ASSERT_FALSE(keys.empty()) << action_name(action);
        for (const K key : keys) {
            EXPECT_TRUE(game_sees(key, action)) << key_name(key) << " for " << action_name(action);
            EXPECT_EQ(actions_seen(key), 1) << key_name(key) << " does more than " << action_name(action);
            EXPECT_EQ(binding_problem(key, action), "") << key_name(key);
        }
    }
}

TEST_P(EachLayout, BothPlayersCanTurnAtOnceWhileOneFires) {
    set_key_layout(GetParam().layout);
    TypematicKeyboard keyboard;
    keyboard.press(key_layout().keys_for(A::RotateLeft1).front(), now);
    keyboard.press(key_layout().keys_for(A::RotateRight2).front(), now);
    keyboard.press(key_layout().keys_for(A::Fire1).front(), now);
    const ControlFlags c = read_controls();
    EXPECT_TRUE(c.rotate_left_held[1]);
    EXPECT_TRUE(c.rotate_right_held[2]);
    EXPECT_TRUE(c.fire_key[1]);
}

INSTANTIATE_TEST_SUITE_P(BuiltIn, EachLayout,
                         ::testing::Values(Case{"standard", standard_layout()}, Case{"arrows", arrows_layout()}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Layout, ArrowsNeverMakeACtrlOrAltChord) {
    set_key_layout(arrows_layout());
    for (const K key : {K::ControlLeft, K::ControlRight, K::AltLeft, K::AltRight})
        EXPECT_EQ(key_layout().of(key), A::None) << key_name(key);
    // Every play key held at once: the side bits the game reads, and no
    // Ctrl or Alt for the system to see or to change a keystroke.
    TypematicKeyboard keyboard;
    for (const A a : kPlayActions)
        for (const K key : key_layout().keys_for(a)) keyboard.press(key, now);
    EXPECT_EQ(read_shift_state(), kLeftCtrl | kLeftAlt | kRightCtrl | kRightAlt);
    keyboard.release(K::ArrowDown, now);
    while (key_waiting()) read_key();
    keyboard.press(K::ArrowDown, now);  // fire, with both players turning
    EXPECT_EQ(read_key(), 0x8500);
}

TEST_F(Layout, OnlyTheLayoutsKeysTurnTheShips) {
    set_key_layout(arrows_layout());
    // Ctrl and Alt keep their keystroke meaning but turn nothing.
    EXPECT_EQ(actions_seen(K::ControlLeft), 0);
    EXPECT_EQ(actions_seen(K::AltRight), 0);
    TypematicKeyboard keyboard;
    keyboard.press(K::ControlLeft, now);
    EXPECT_EQ(read_shift_state(), kCtrl);
    keyboard.press(K::D, now);
    EXPECT_EQ(read_key(), 0x2004) << "Ctrl+d, which still fires";
    // Unbound keys type their own codes.
    set_key_layout(standard_layout());
    EXPECT_EQ(actions_seen(K::ArrowDown), 0);
    EXPECT_EQ(actions_seen(K::Z), 0);
}

TEST_F(Layout, StandardLayoutKeepsTheKeyboardsOwnShiftState) {
    // Held Ctrl and Alt give both their side bit and the shared bit, so
    // the keystroke codes are those a PC keyboard gives.
    TypematicKeyboard keyboard;
    keyboard.press(K::ControlRight, now);
    keyboard.press(K::AltLeft, now);
    EXPECT_EQ(read_shift_state(), kRightCtrl | kLeftAlt | kCtrl | kAlt);
    keyboard.press(K::F11, now);
    EXPECT_EQ(read_key(), 0x8B00);
}

TEST_F(Layout, ControllersAddTheirRotationBits) {
    TypematicKeyboard keyboard;
    keyboard.press(K::ControlLeft, now);
    keyboard.set_device_bits(kRightAlt);
    EXPECT_EQ(read_shift_state(), kLeftCtrl | kCtrl | kRightAlt);
    keyboard.release(K::ControlLeft, now);
    EXPECT_EQ(read_shift_state(), kRightAlt);
    keyboard.set_device_bits(0);
    EXPECT_EQ(read_shift_state(), 0u);
}

TEST(Bindings, KeysTheMenusAndTheWindowNeedAreRefused) {
    struct Refused {
        K key;
        A action;
        const char* why;
    };
    const Refused cases[] = {
        {K::Escape, A::Fire2, "needed by the menus"},   {K::Enter, A::Thrust2, "needed by the menus"},
        {K::Backspace, A::Fire1, "needed by the menus"}, {K::P, A::RotateLeft1, "needed by the menus"},
        {K::S, A::Fire2, "needed by the menus"},         {K::I, A::Fire2, "needed by the menus"},
        {K::A, A::RotateLeft1, "needed by the menus"},   {K::J, A::Thrust1, "needed by the menus"},
        {K::Digit0, A::Fire2, "needed by the menus"},    {K::Digit7, A::Fire2, "needed by the menus"},
        {K::Period, A::Fire2, "needed by the menus"},    {K::Minus, A::Thrust2, "needed by the menus"},
        {K::D, A::Fire2, "it can only be p1_fire"},      {K::F, A::RotateLeft1, "it can only be p1_thrust"},
        {K::F9, A::Fire2, "screenshot key"},             {K::F10, A::Fire2, "fullscreen key"},
        {K::CapsLock, A::RotateLeft1, "lock key"},       {K::NumLock, A::Fire2, "lock key"},
    };
    for (const auto& c : cases) {
        const std::string problem = binding_problem(c.key, c.action);
        EXPECT_NE(problem.find(c.why), std::string::npos) << key_name(c.key) << ": " << problem;
        EXPECT_EQ(problem.rfind(key_name(c.key), 0), 0u) << problem << " names the key first";
    }
    // What stays free: the keys of both built-in layouts, other letters,
    // the keypad, Shift, Space.
    for (const K key : {K::Z, K::Q, K::L, K::Numpad5, K::ShiftRight, K::Space, K::ArrowUp, K::Tab})
        EXPECT_EQ(binding_problem(key, A::Fire2), "") << key_name(key);
}

TEST(Bindings, EveryKeyHasANameThatReadsBack) {
    for (int i = 1; i < static_cast<int>(K::Count); ++i) {
        const auto key = static_cast<K>(i);
        EXPECT_EQ(key_from_name(key_name(key)), key) << i;
    }
    EXPECT_EQ(key_from_name("LCtrl"), K::ControlLeft);
    EXPECT_EQ(key_from_name("kp_5"), K::Numpad5);
    EXPECT_EQ(key_from_name("ctrl"), K::None);
    for (const A a : kPlayActions) EXPECT_EQ(action_from_name(action_name(a)), a);
    EXPECT_EQ(action_from_name("p3_fire"), A::None);
}

TEST_F(Layout, InstructionRowsOnlyForAnotherLayoutInThePagesColumns) {
    EXPECT_EQ(key_table_rows(), nullptr) << "the page keeps its own rows";
    set_key_layout(arrows_layout());
    const std::string rows = key_table_rows();
    EXPECT_EQ(rows,
              "          Rotate left   z key           Left arrow key   Hold down\n"
              "          Rotate right  x key           Right arrow key  Hold down\n"
              "          Fire          d key           Down arrow key   Tap\n"
              "          Thrust        f key           Up arrow key     Tap\n");

    // Several keys for an action are listed while they fit the column.
    KeyLayout two = standard_layout();
    two.action[static_cast<std::size_t>(K::Q)] = A::Fire1;
    two.action[static_cast<std::size_t>(K::Numpad0)] = A::Fire2;
    two.action[static_cast<std::size_t>(K::Numpad1)] = A::Fire2;
    set_key_layout(two);
    const std::string listed = key_table_rows();
    EXPECT_NE(listed.find("Fire          q/d key         F11 key          Tap\n"), std::string::npos) << listed;
}

}  // namespace
}  // namespace vm
