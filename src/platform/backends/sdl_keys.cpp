/*
 * Translates SDL scancodes, which name where a key sits rather than what it prints, into the
 * game's PhysicalKey values, and SDL's lock-key modifier flags into the shift-state bits the
 * keyboard code uses. physical_key is a flat switch with one case per key, so any scancode not
 * listed comes back as None. lock_bits tests each lock flag on its own and ORs in the matching
 * bit, so any mix of locks can be reported at once.
 */
#include "platform/backends/sdl_keys.h"

#include "platform/keyboard.h"

namespace vm {

// Position, not symbol: on a layout whose first letter key prints something other than Q, SDL
// still sends SDL_SCANCODE_Q, so the result is K::Q and the key layout decides what it means. Keys
// with no case here, such as the system keys beside Space or the context-menu key, fall to the
// default.
PhysicalKey physical_key(SDL_Scancode scancode) {
    using K = PhysicalKey;
    switch (scancode) {
        case SDL_SCANCODE_ESCAPE: return K::Escape;
        case SDL_SCANCODE_F1: return K::F1;
        case SDL_SCANCODE_F2: return K::F2;
        case SDL_SCANCODE_F3: return K::F3;
        case SDL_SCANCODE_F4: return K::F4;
        case SDL_SCANCODE_F5: return K::F5;
        case SDL_SCANCODE_F6: return K::F6;
        case SDL_SCANCODE_F7: return K::F7;
        case SDL_SCANCODE_F8: return K::F8;
        case SDL_SCANCODE_F9: return K::F9;
        case SDL_SCANCODE_F10: return K::F10;
        case SDL_SCANCODE_F11: return K::F11;
        case SDL_SCANCODE_F12: return K::F12;
        // SDL names the key left of 1 by its US grave-accent legend.
        case SDL_SCANCODE_GRAVE: return K::Backquote;
        case SDL_SCANCODE_1: return K::Digit1;
        case SDL_SCANCODE_2: return K::Digit2;
        case SDL_SCANCODE_3: return K::Digit3;
        case SDL_SCANCODE_4: return K::Digit4;
        case SDL_SCANCODE_5: return K::Digit5;
        case SDL_SCANCODE_6: return K::Digit6;
        case SDL_SCANCODE_7: return K::Digit7;
        case SDL_SCANCODE_8: return K::Digit8;
        case SDL_SCANCODE_9: return K::Digit9;
        case SDL_SCANCODE_0: return K::Digit0;
        case SDL_SCANCODE_MINUS: return K::Minus;
        case SDL_SCANCODE_EQUALS: return K::Equal;
        case SDL_SCANCODE_BACKSPACE: return K::Backspace;
        case SDL_SCANCODE_TAB: return K::Tab;
        case SDL_SCANCODE_Q: return K::Q;
        case SDL_SCANCODE_W: return K::W;
        case SDL_SCANCODE_E: return K::E;
        case SDL_SCANCODE_R: return K::R;
        case SDL_SCANCODE_T: return K::T;
        case SDL_SCANCODE_Y: return K::Y;
        case SDL_SCANCODE_U: return K::U;
        case SDL_SCANCODE_I: return K::I;
        case SDL_SCANCODE_O: return K::O;
        case SDL_SCANCODE_P: return K::P;
        case SDL_SCANCODE_LEFTBRACKET: return K::BracketLeft;
        case SDL_SCANCODE_RIGHTBRACKET: return K::BracketRight;
        case SDL_SCANCODE_BACKSLASH: return K::Backslash;
        // Keyboards that put the backslash key beside Enter report it here.
        case SDL_SCANCODE_NONUSHASH: return K::Backslash;
        case SDL_SCANCODE_CAPSLOCK: return K::CapsLock;
        case SDL_SCANCODE_A: return K::A;
        case SDL_SCANCODE_S: return K::S;
        case SDL_SCANCODE_D: return K::D;
        case SDL_SCANCODE_F: return K::F;
        case SDL_SCANCODE_G: return K::G;
        case SDL_SCANCODE_H: return K::H;
        case SDL_SCANCODE_J: return K::J;
        case SDL_SCANCODE_K: return K::K;
        case SDL_SCANCODE_L: return K::L;
        case SDL_SCANCODE_SEMICOLON: return K::Semicolon;
        case SDL_SCANCODE_APOSTROPHE: return K::Quote;
        case SDL_SCANCODE_RETURN: return K::Enter;
        case SDL_SCANCODE_LSHIFT: return K::ShiftLeft;
        // The extra key beside the left Shift on some keyboards is kept apart from Backslash, so
        // the two positions stay distinguishable.
        case SDL_SCANCODE_NONUSBACKSLASH: return K::IntlBackslash;
        case SDL_SCANCODE_Z: return K::Z;
        case SDL_SCANCODE_X: return K::X;
        case SDL_SCANCODE_C: return K::C;
        case SDL_SCANCODE_V: return K::V;
        case SDL_SCANCODE_B: return K::B;
        case SDL_SCANCODE_N: return K::N;
        case SDL_SCANCODE_M: return K::M;
        case SDL_SCANCODE_COMMA: return K::Comma;
        case SDL_SCANCODE_PERIOD: return K::Period;
        case SDL_SCANCODE_SLASH: return K::Slash;
        case SDL_SCANCODE_RSHIFT: return K::ShiftRight;
        case SDL_SCANCODE_LCTRL: return K::ControlLeft;
        case SDL_SCANCODE_LALT: return K::AltLeft;
        case SDL_SCANCODE_SPACE: return K::Space;
        case SDL_SCANCODE_RALT: return K::AltRight;
        case SDL_SCANCODE_RCTRL: return K::ControlRight;
        case SDL_SCANCODE_INSERT: return K::Insert;
        case SDL_SCANCODE_DELETE: return K::Delete;
        case SDL_SCANCODE_HOME: return K::Home;
        case SDL_SCANCODE_END: return K::End;
        case SDL_SCANCODE_PAGEUP: return K::PageUp;
        case SDL_SCANCODE_PAGEDOWN: return K::PageDown;
        case SDL_SCANCODE_UP: return K::ArrowUp;
        case SDL_SCANCODE_DOWN: return K::ArrowDown;
        case SDL_SCANCODE_LEFT: return K::ArrowLeft;
        case SDL_SCANCODE_RIGHT: return K::ArrowRight;
        // SDL's Num Lock scancode doubles as Clear on some keyboards; either way it becomes
        // NumLock.
        case SDL_SCANCODE_NUMLOCKCLEAR: return K::NumLock;
        // Keypad keys get their own values, distinct from the main-block digits and signs,
        // whatever Num Lock's state.
        case SDL_SCANCODE_KP_DIVIDE: return K::NumpadDivide;
        case SDL_SCANCODE_KP_MULTIPLY: return K::NumpadMultiply;
        case SDL_SCANCODE_KP_MINUS: return K::NumpadSubtract;
        case SDL_SCANCODE_KP_PLUS: return K::NumpadAdd;
        case SDL_SCANCODE_KP_ENTER: return K::NumpadEnter;
        case SDL_SCANCODE_KP_PERIOD: return K::NumpadDecimal;
        case SDL_SCANCODE_KP_0: return K::Numpad0;
        case SDL_SCANCODE_KP_1: return K::Numpad1;
        case SDL_SCANCODE_KP_2: return K::Numpad2;
        case SDL_SCANCODE_KP_3: return K::Numpad3;
        case SDL_SCANCODE_KP_4: return K::Numpad4;
        case SDL_SCANCODE_KP_5: return K::Numpad5;
        case SDL_SCANCODE_KP_6: return K::Numpad6;
        case SDL_SCANCODE_KP_7: return K::Numpad7;
        case SDL_SCANCODE_KP_8: return K::Numpad8;
        case SDL_SCANCODE_KP_9: return K::Numpad9;
        case SDL_SCANCODE_PRINTSCREEN: return K::PrintScreen;
        case SDL_SCANCODE_SCROLLLOCK: return K::ScrollLock;
        case SDL_SCANCODE_PAUSE: return K::Pause;
        // Every scancode not listed above, SDL_SCANCODE_UNKNOWN included, yields None.
        default: return K::None;
    }
}

// Each lock flag is tested separately, so with Caps Lock and Num Lock both on the result is
// kCapsLock | kNumLock; Shift, Ctrl and other modifiers in mods are ignored.
unsigned lock_bits(SDL_Keymod mods) {
    unsigned bits = 0;
    if (mods & KMOD_CAPS) bits |= kCapsLock;
    if (mods & KMOD_NUM) bits |= kNumLock;
#if SDL_VERSION_ATLEAST(2, 0, 18)
    if (mods & KMOD_SCROLL) bits |= kScrollLock;
#endif
    return bits;
}

}  // namespace vm
