#pragma once
// Our table of the extended keyboard service's codes for a 101/102-key PC
// keyboard with the US layout: per physical key its plain, Shift, Ctrl and
// Alt forms. A 0 means that combination puts nothing into the buffer.
// Included by platform/keymap.h, so the codes the game names are read
// from here at compile time.
#include <cstdint>

namespace vm {

// Physical keys of a 101/102-key PC keyboard.
enum class PhysicalKey : std::uint8_t {
    None,
    Escape, F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Backquote, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9, Digit0,
    Minus, Equal, Backspace,
    Tab, Q, W, E, R, T, Y, U, I, O, P, BracketLeft, BracketRight, Backslash,
    CapsLock, A, S, D, F, G, H, J, K, L, Semicolon, Quote, Enter,
    ShiftLeft, IntlBackslash, Z, X, C, V, B, N, M, Comma, Period, Slash, ShiftRight,
    ControlLeft, AltLeft, Space, AltRight, ControlRight,
    Insert, Delete, Home, End, PageUp, PageDown, ArrowUp, ArrowDown, ArrowLeft, ArrowRight,
    NumLock, NumpadDivide, NumpadMultiply, NumpadSubtract, NumpadAdd, NumpadEnter, NumpadDecimal,
    Numpad0, Numpad1, Numpad2, Numpad3, Numpad4, Numpad5, Numpad6, Numpad7, Numpad8, Numpad9,
    PrintScreen, ScrollLock, Pause,
    Count
};


namespace keymap_table {

// Which lock flips the Shift column of a key.
enum class Lock : std::uint8_t { None, Caps, Num };

struct KeyCodes {
    PhysicalKey key;
    Lock lock;
    std::uint16_t plain, shift, ctrl, alt;
};


using K = PhysicalKey;
inline constexpr Lock N = Lock::None, C = Lock::Caps, P = Lock::Num;

inline constexpr KeyCodes kTable[] = {
    {K::Escape, N, 0x011B, 0x011B, 0x011B, 0x0100},
    {K::F1, N, 0x3B00, 0x5400, 0x5E00, 0x6800},
    {K::F2, N, 0x3C00, 0x5500, 0x5F00, 0x6900},
    {K::F3, N, 0x3D00, 0x5600, 0x6000, 0x6A00},
    {K::F4, N, 0x3E00, 0x5700, 0x6100, 0x6B00},
    {K::F5, N, 0x3F00, 0x5800, 0x6200, 0x6C00},
    {K::F6, N, 0x4000, 0x5900, 0x6300, 0x6D00},
    {K::F7, N, 0x4100, 0x5A00, 0x6400, 0x6E00},
    {K::F8, N, 0x4200, 0x5B00, 0x6500, 0x6F00},
    {K::F9, N, 0x4300, 0x5C00, 0x6600, 0x7000},
    {K::F10, N, 0x4400, 0x5D00, 0x6700, 0x7100},
    {K::F11, N, 0x8500, 0x8700, 0x8900, 0x8B00},
    {K::F12, N, 0x8600, 0x8800, 0x8A00, 0x8C00},

    {K::Backquote, N, 0x2960, 0x297E, 0, 0x2900},
    {K::Digit1, N, 0x0231, 0x0221, 0, 0x7800},
    {K::Digit2, N, 0x0332, 0x0340, 0x0300, 0x7900},
    {K::Digit3, N, 0x0433, 0x0423, 0, 0x7A00},
    {K::Digit4, N, 0x0534, 0x0524, 0, 0x7B00},
    {K::Digit5, N, 0x0635, 0x0625, 0, 0x7C00},
    {K::Digit6, N, 0x0736, 0x075E, 0x071E, 0x7D00},
    {K::Digit7, N, 0x0837, 0x0826, 0, 0x7E00},
    {K::Digit8, N, 0x0938, 0x092A, 0, 0x7F00},
    {K::Digit9, N, 0x0A39, 0x0A28, 0, 0x8000},
    {K::Digit0, N, 0x0B30, 0x0B29, 0, 0x8100},
    {K::Minus, N, 0x0C2D, 0x0C5F, 0x0C1F, 0x8200},
    {K::Equal, N, 0x0D3D, 0x0D2B, 0, 0x8300},
    {K::Backspace, N, 0x0E08, 0x0E08, 0x0E7F, 0x0E00},

    {K::Tab, N, 0x0F09, 0x0F00, 0x9400, 0xA500},
    {K::Q, C, 0x1071, 0x1051, 0x1011, 0x1000},
    {K::W, C, 0x1177, 0x1157, 0x1117, 0x1100},
    {K::E, C, 0x1265, 0x1245, 0x1205, 0x1200},
    {K::R, C, 0x1372, 0x1352, 0x1312, 0x1300},
    {K::T, C, 0x1474, 0x1454, 0x1414, 0x1400},
    {K::Y, C, 0x1579, 0x1559, 0x1519, 0x1500},
    {K::U, C, 0x1675, 0x1655, 0x1615, 0x1600},
    {K::I, C, 0x1769, 0x1749, 0x1709, 0x1700},
    {K::O, C, 0x186F, 0x184F, 0x180F, 0x1800},
    {K::P, C, 0x1970, 0x1950, 0x1910, 0x1900},
    {K::BracketLeft, N, 0x1A5B, 0x1A7B, 0x1A1B, 0x1A00},
    {K::BracketRight, N, 0x1B5D, 0x1B7D, 0x1B1D, 0x1B00},
    {K::Backslash, N, 0x2B5C, 0x2B7C, 0x2B1C, 0x2B00},

    {K::A, C, 0x1E61, 0x1E41, 0x1E01, 0x1E00},
    {K::S, C, 0x1F73, 0x1F53, 0x1F13, 0x1F00},
    {K::D, C, 0x2064, 0x2044, 0x2004, 0x2000},
    {K::F, C, 0x2166, 0x2146, 0x2106, 0x2100},
    {K::G, C, 0x2267, 0x2247, 0x2207, 0x2200},
    {K::H, C, 0x2368, 0x2348, 0x2308, 0x2300},
    {K::J, C, 0x246A, 0x244A, 0x240A, 0x2400},
    {K::K, C, 0x256B, 0x254B, 0x250B, 0x2500},
    {K::L, C, 0x266C, 0x264C, 0x260C, 0x2600},
    {K::Semicolon, N, 0x273B, 0x273A, 0, 0x2700},
    {K::Quote, N, 0x2827, 0x2822, 0, 0x2800},
    {K::Enter, N, 0x1C0D, 0x1C0D, 0x1C0A, 0x1C00},

    // The 102nd key, beside left Shift, gives backslash and bar like its
    // neighbour on the US layout.
    {K::IntlBackslash, N, 0x565C, 0x567C, 0, 0},
    {K::Z, C, 0x2C7A, 0x2C5A, 0x2C1A, 0x2C00},
    {K::X, C, 0x2D78, 0x2D58, 0x2D18, 0x2D00},
    {K::C, C, 0x2E63, 0x2E43, 0x2E03, 0x2E00},
    {K::V, C, 0x2F76, 0x2F56, 0x2F16, 0x2F00},
    {K::B, C, 0x3062, 0x3042, 0x3002, 0x3000},
    {K::N, C, 0x316E, 0x314E, 0x310E, 0x3100},
    {K::M, C, 0x326D, 0x324D, 0x320D, 0x3200},
    {K::Comma, N, 0x332C, 0x333C, 0, 0x3300},
    {K::Period, N, 0x342E, 0x343E, 0, 0x3400},
    {K::Slash, N, 0x352F, 0x353F, 0, 0x3500},
    {K::Space, N, 0x3920, 0x3920, 0x3920, 0x3920},

    // The grey cursor block: character code 0xE0 tells it from the keypad.
    {K::Insert, N, 0x52E0, 0x52E0, 0x92E0, 0xA200},
    {K::Delete, N, 0x53E0, 0x53E0, 0x93E0, 0xA300},
    {K::Home, N, 0x47E0, 0x47E0, 0x77E0, 0x9700},
    {K::End, N, 0x4FE0, 0x4FE0, 0x75E0, 0x9F00},
    {K::PageUp, N, 0x49E0, 0x49E0, 0x84E0, 0x9900},
    {K::PageDown, N, 0x51E0, 0x51E0, 0x76E0, 0xA100},
    {K::ArrowUp, N, 0x48E0, 0x48E0, 0x8DE0, 0x9800},
    {K::ArrowDown, N, 0x50E0, 0x50E0, 0x91E0, 0xA000},
    {K::ArrowLeft, N, 0x4BE0, 0x4BE0, 0x73E0, 0x9B00},
    {K::ArrowRight, N, 0x4DE0, 0x4DE0, 0x74E0, 0x9D00},

    // The keypad. Its digit keys give cursor codes plain and digits with
    // Shift (or Num Lock); Alt with them types a character code by number,
    // which we do not offer, so they give nothing.
    {K::NumpadDivide, N, 0xE02F, 0xE02F, 0x9500, 0xA400},
    {K::NumpadMultiply, N, 0x372A, 0x372A, 0x9600, 0x3700},
    {K::NumpadSubtract, N, 0x4A2D, 0x4A2D, 0x8E00, 0x4A00},
    {K::NumpadAdd, N, 0x4E2B, 0x4E2B, 0x9000, 0x4E00},
    {K::NumpadEnter, N, 0xE00D, 0xE00D, 0xE00A, 0xA600},
    {K::Numpad7, P, 0x4700, 0x4737, 0x7700, 0},
    {K::Numpad8, P, 0x4800, 0x4838, 0x8D00, 0},
    {K::Numpad9, P, 0x4900, 0x4939, 0x8400, 0},
    {K::Numpad4, P, 0x4B00, 0x4B34, 0x7300, 0},
    {K::Numpad5, P, 0x4C00, 0x4C35, 0x8F00, 0},
    {K::Numpad6, P, 0x4D00, 0x4D36, 0x7400, 0},
    {K::Numpad1, P, 0x4F00, 0x4F31, 0x7500, 0},
    {K::Numpad2, P, 0x5000, 0x5032, 0x9100, 0},
    {K::Numpad3, P, 0x5100, 0x5133, 0x7600, 0},
    {K::Numpad0, P, 0x5200, 0x5230, 0x9200, 0},
    {K::NumpadDecimal, P, 0x5300, 0x532E, 0x9300, 0},

    // Print Screen alone prints the screen and with Alt is System Request;
    // only Ctrl with it is a keystroke. Pause and the modifier and lock
    // keys give none (they are simply absent here).
    {K::PrintScreen, N, 0, 0, 0x7200, 0},
};

}  // namespace keymap_table

}  // namespace vm
