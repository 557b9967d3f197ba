// libFuzzer target for the .FON reader. Any bytes either give fonts whose
// every glyph lies inside the font, or are refused with a one-line reason
// (the warning register_fonts prints before skipping the file).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/fon_read.h"

namespace {

volatile unsigned sink;

void check(const vm::FonFile& file, std::size_t size) {
    if (!file.error.empty()) {
        if (!file.faces.empty() || file.error.find('\n') != std::string::npos) std::abort();
        return;
    }
    if (file.faces.empty()) std::abort();  // a file without fonts is refused
    std::size_t walked = 0;
    for (const vm::FontFace& face : file.faces) {
        if (face.fnt_offset > size || face.fnt_size > size - face.fnt_offset) std::abort();
        if (face.glyphs.size() != static_cast<std::size_t>(face.last_char - face.first_char + 1)) std::abort();
        for (const vm::FontGlyph& glyph : face.glyphs) {
            if (glyph.offset > face.fnt_size || glyph.length > face.fnt_size - glyph.offset) std::abort();
            if (face.vector) {
                // Decoding is bounded by the glyph's bytes; a few faces'
                // worth is enough to cover it.
                if (walked < 4) vm::glyph_moves(face, glyph);
            } else {
                const std::uint64_t bytes = (static_cast<std::uint64_t>(glyph.width) + 7) / 8 * face.height;
                if (glyph.length != bytes) std::abort();
                // The bitmap's last byte is read, so the sanitizer sees it.
                if (bytes) sink = sink + face.fnt()[glyph.offset + glyph.length - 1];
            }
        }
        ++walked;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    check(vm::read_fon(data, size, "fuzz.fon"), size);
    check(vm::read_fnt(data, size, "fuzz.fnt"), size);
    return 0;
}
