#pragma once
// A position with 8 fractional bits in a 32-bit cell:
//   bits 0-7   fraction in 1/256 pixel
//   bits 8-23  the pixel coordinate, a signed 16-bit word
//   bits 24-31 take the carries of additions and are never read
#include <cstdint>

#include "arena/int16.h"

namespace vm {

class FixedPos {
public:
    // Velocity in 1/256 pixel, sign-extended and added to the whole cell.
    void move(int16 velocity) { cell_ += static_cast<std::uint32_t>(std::int32_t{velocity}); }

    int16 pixel() const { return wrap16(static_cast<std::int32_t>(cell_ >> 8)); }
    int fraction() const { return static_cast<int>(cell_ & 0xFF); }

    // Writes the pixel word alone; fraction and top byte stay.
    void set_pixel(int16 p) {
        cell_ = (cell_ & 0xFF0000FFu) | (static_cast<std::uint32_t>(static_cast<std::uint16_t>(p)) << 8);
    }
    // Wraps add or subtract on the pixel word alone, in 16-bit arithmetic.
    void add_to_pixel(int16 delta) { set_pixel(add16(pixel(), delta)); }

    // Placing clears the whole cell first, so a placed position has fraction 0.
    void place(int16 p) {
        cell_ = 0;
        set_pixel(p);
    }

    std::uint32_t raw() const { return cell_; }

private:
    std::uint32_t cell_ = 0;
};

}  // namespace vm
