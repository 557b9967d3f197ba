/*
 * Writes a picture of palette indices as a 4-bit PNG using the 16 VGA colours. libpng encodes into
 * a string through a write callback, and the whole string then goes to write_file. Any failure
 * before that returns a message without touching the path. write_screen_png does this for the
 * screen's pixels.
 */
#include "platform/png_file.h"

#include <png.h>

#include <vector>

#include "platform/graphics.h"
#include "platform/quoted_text.h"
#include "platform/safe_file.h"

namespace vm {

namespace {

// libpng's write callback; the I/O pointer is the string given to png_set_write_fn below.
void append_bytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}

void no_flush(png_structp) {}

}  // namespace

std::string write_palette_png(const std::string& path, const std::uint8_t* indices, int width, int height) {
    // Encoded in memory, then written whole: a failed write never leaves
    // a part of a picture under its name.
    std::string bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return "out of memory writing " + shown_path(path);
    }
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    // libpng reports encoding errors by jumping back here, where the structs are freed and a
    // message is returned.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return "cannot encode the picture for " + shown_path(path);
    }
    png_set_write_fn(png, &bytes, append_bytes, no_flush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 4,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[16];
    for (int i = 0; i < 16; ++i)
        palette[i] = {static_cast<png_byte>(vga_palette[i] >> 16), static_cast<png_byte>(vga_palette[i] >> 8),
                      static_cast<png_byte>(vga_palette[i])};
    png_set_PLTE(png, info, palette, 16);
    png_write_info(png, info);
    png_set_packing(png);  // one index a byte in, four bits a pixel out
    for (int y = 0; y < height; ++y)
        rows[static_cast<std::size_t>(y)] = const_cast<png_bytep>(indices + static_cast<std::size_t>(y) * width);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return write_file(path, bytes);
}

std::string write_screen_png(const std::string& path) {
    return write_palette_png(path, screen_pixels(), kScreenWidth, kScreenHeight);
}

}  // namespace vm
