// The page's PNG writer: the same 4-bit palette pictures as the native
// one, with the image data stored uncompressed, since the page has no
// libpng. Screenshots in the page are rare and small enough for that.
#include <array>
#include <vector>

#include "platform/graphics.h"
#include "platform/png_file.h"
#include "platform/safe_file.h"

namespace vm {

namespace {

using Bytes = std::vector<std::uint8_t>;

// The CRC-32 lookup table that PNG chunks use, built once at start-up. Each entry is one byte's
// remainder after eight shift-and-xor steps.
const std::array<std::uint32_t, 256> crc_table = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}();

std::uint32_t crc32(const std::uint8_t* p, std::size_t n) {
    std::uint32_t c = 0xFFFFFFFFu;
    // One table lookup per byte. Starting from all ones and inverting at the end are both part of
    // the CRC that PNG expects.
    for (std::size_t i = 0; i < n; ++i) c = crc_table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// The Adler-32 sum of the uncompressed bytes, which zlib puts after the data. Both sums stay below
// the modulus, so neither overflows 32 bits.
std::uint32_t adler32(const Bytes& data) {
    std::uint32_t a = 1, b = 0;
    for (const std::uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

// Writes big-endian, the byte order of every PNG integer.
void put32(Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// The length comes first, then the type and the body. The CRC covers the type and the body but not
// the length, so start is taken only after the length is written. type must point at four
// characters.
void chunk(Bytes& out, const char* type, const Bytes& body) {
    put32(out, static_cast<std::uint32_t>(body.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    put32(out, crc32(&out[start], out.size() - start));
}

// A zlib stream of stored (uncompressed) deflate blocks.
Bytes zlib_stored(const Bytes& raw) {
    // A two-byte zlib header, then stored blocks of at most 65535 bytes. Each block has a
    // final-block flag byte, its length in little-endian order and that length's ones' complement.
    // For 640 x 480 the raw data is 480 rows of 321 bytes, 154080 bytes in all, so it goes out as
    // blocks of 65535, 65535 and 23010 bytes.
    Bytes z{0x78, 0x01};
    std::size_t at = 0;
    // The do-while means empty data still yields one final, zero-length block.
    do {
        const std::size_t n = std::min<std::size_t>(raw.size() - at, 65535);
        const bool last = at + n == raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<std::uint8_t>(n));
        z.push_back(static_cast<std::uint8_t>(n >> 8));
        z.push_back(static_cast<std::uint8_t>(~n));
        z.push_back(static_cast<std::uint8_t>(~n >> 8));
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                 raw.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
    } while (at < raw.size());
    put32(z, adler32(raw));
    return z;
}

}  // namespace

std::string write_palette_png(const std::string& path, const std::uint8_t* indices, int width, int height) {
    // Each row: filter type 0, then two pixels a byte, the left one high.
    const std::size_t row_bytes = (static_cast<std::size_t>(width) + 1) / 2;
    Bytes raw;
    raw.reserve((row_bytes + 1) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        // indices holds width bytes per row, one palette index each, and only the low four bits of
        // each are kept.
        const std::uint8_t* row = indices + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; x += 2) {
            const int right = x + 1 < width ? row[x + 1] & 15 : 0;
            raw.push_back(static_cast<std::uint8_t>((row[x] & 15) << 4 | right));
        }
    }

    Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    put32(header, static_cast<std::uint32_t>(width));
    put32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {4, 3, 0, 0, 0});  // 4 bits, palette, deflate, filter method 0, no interlace
    chunk(png, "IHDR", header);
    Bytes palette;
    // Three bytes per palette entry: red from the top of the 24-bit value, then green, then blue.
    for (const std::uint32_t rgb : vga_palette)
        palette.insert(palette.end(), {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                                       static_cast<std::uint8_t>(rgb)});
    chunk(png, "PLTE", palette);
    // Filter type 0 on every row means the raw bytes go in unchanged.
    chunk(png, "IDAT", zlib_stored(raw));
    chunk(png, "IEND", {});

    // Returns whatever write_file reports for the finished bytes.
    return write_file(path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
}

std::string write_screen_png(const std::string& path) {
    return write_palette_png(path, screen_pixels(), kScreenWidth, kScreenHeight);
}

}  // namespace vm
