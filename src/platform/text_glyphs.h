#pragma once

namespace vm {
// The PC character set (code page 437), 8 x 16 pixels, one byte a row,
// leftmost pixel in bit 7. Made at build time from a free bitmap font.
extern const unsigned char text_glyphs[256][16];
}  // namespace vm
