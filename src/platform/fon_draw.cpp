#include "platform/fon_draw.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "platform/graphics.h"
#include "platform/text_glyphs.h"

namespace vm {

namespace {

using i64 = std::int64_t;

int clamp_int(i64 v) { return static_cast<int>(std::clamp<i64>(v, INT_MIN / 2, INT_MAX / 2)); }
// floor(v + 0.5), without a call into the maths library per pixel.
i64 round_to_int(double v) {
    const double t = std::clamp(v, -4e15, 4e15) + 0.5;
    const i64 i = static_cast<i64>(t);  // toward zero
    return i - (static_cast<double>(i) > t ? 1 : 0);
}

int draw_builtin(int x, int y, const char* s, int colour) {
    const ClipBox box = clip_box();
    i64 at = x;
    for (; *s; ++s, at += 8) {
        if (at + 8 <= box.x1 || at > box.x2) continue;
        const auto ch = static_cast<unsigned char>(*s);
        for (int row = 0; row < 16; ++row)
            for (int col = 0; col < 8; ++col)
                if (text_glyphs[ch][row] & (0x80 >> col)) plot_clipped(static_cast<int>(at) + col, y + row, colour);
    }
    return clamp_int(at - x);
}

int draw_raster(const FontFace& face, int x, int y, const char* s, int colour) {
    const ClipBox box = clip_box();
    const int rows_from = std::max(0, box.y1 - y), rows_to = std::min(face.height - 1, box.y2 - y);
    i64 at = x;
    for (; *s; ++s) {
        const FontGlyph* glyph = face.glyph(static_cast<unsigned char>(*s));
        if (!glyph) continue;
        // Only the part of the glyph inside the clip region is looked at.
        const i64 cols_from = std::max<i64>(0, box.x1 - at), cols_to = std::min<i64>(glyph->width - 1, box.x2 - at);
        for (i64 col = cols_from; col <= cols_to; ++col)
            for (int row = rows_from; row <= rows_to; ++row)
                if (glyph_pixel(face, *glyph, static_cast<int>(col), row))
                    plot_clipped(static_cast<int>(at + col), y + row, colour);
        at += glyph->width;
    }
    return clamp_int(at - x);
}

// round(i * d / steps), halves up, for i = first, first + 1, ...
// (|d| <= steps, steps > 0).
struct RoundedSteps {
    RoundedSteps(i64 first, i64 d, i64 steps) : step(2 * d), whole(2 * steps) {
        const __int128 num = static_cast<__int128>(2) * first * d + steps;
        __int128 q = num / whole;
        if (num % whole < 0) --q;  // toward minus infinity
        at = static_cast<i64>(q);
        rest = static_cast<i64>(num - q * whole);
    }
    void next() {
        rest += step;
        if (rest >= whole) {
            rest -= whole;
            ++at;
        } else if (rest < 0) {
            rest += whole;
            --at;
        }
    }
    i64 at, rest;
    const i64 step, whole;
};

// A one-pixel line from (x0,y0) to (x1,y1), both ends included. Only the
// steps near the clip region are walked, so a huge line costs no more
// than one across the screen.
void draw_line(i64 x0, i64 y0, i64 x1, i64 y1, int colour, const ClipBox& box) {
    const i64 dx = x1 - x0, dy = y1 - y0;
    const i64 steps = std::max(std::llabs(dx), std::llabs(dy));
    if (steps == 0) {
        if (x0 >= box.x1 && x0 <= box.x2 && y0 >= box.y1 && y0 <= box.y2)
            plot_clipped(static_cast<int>(x0), static_cast<int>(y0), colour);
        return;
    }
    double t0 = 0.0, t1 = 1.0;
    auto limit = [&](i64 start, i64 delta, int low, int high) {
        if (delta == 0) {
            if (start < low - 1 || start > high + 1) t1 = -1.0;
            return;
        }
        double a = (static_cast<double>(low) - 1 - start) / delta, b = (static_cast<double>(high) + 1 - start) / delta;
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
    };
    limit(x0, dx, box.x1, box.x2);
    limit(y0, dy, box.y1, box.y2);
    if (t0 > t1) return;
    const i64 first = std::max<i64>(0, static_cast<i64>(std::floor(t0 * steps)) - 1);
    const i64 last = std::min<i64>(steps, static_cast<i64>(std::ceil(t1 * steps)) + 1);
    // Step i is at (x0, y0) + i / steps * (dx, dy), each rounded half up:
    // floor((2 i d + steps) / (2 steps)), kept as a quotient and remainder
    // that each step moves by 2 d (at most one whole 2 steps), so no
    // division is done per pixel.
    RoundedSteps sx(first, dx, steps), sy(first, dy, steps);
    for (i64 i = first; i <= last; ++i, sx.next(), sy.next()) {
        const i64 px = x0 + sx.at, py = y0 + sy.at;
        if (px >= box.x1 && px <= box.x2 && py >= box.y1 && py <= box.y2)
            plot_clipped(static_cast<int>(px), static_cast<int>(py), colour);
    }
}

int draw_vector(const FontFace& face, int height, int width, int x, int y, const char* s, int colour) {
    const ClipBox box = clip_box();
    const double sy = static_cast<double>(height) / face.height;
    const double sx = face.avg_width > 0 ? static_cast<double>(width) / face.avg_width : sy;
    i64 advance = 0;  // design units from the start of the text
    for (; *s; ++s) {
        const FontGlyph* glyph = face.glyph(static_cast<unsigned char>(*s));
        if (!glyph) continue;
        const double left = x + advance * sx;
        i64 px = 0, py = 0;
        for (const PenMove& move : glyph_moves(face, *glyph)) {
            const i64 nx = px + move.dx, ny = py + move.dy;
            if (move.draw)
                draw_line(round_to_int(left + px * sx), round_to_int(y + py * sy), round_to_int(left + nx * sx),
                          round_to_int(y + ny * sy), colour, box);
            px = nx;
            py = ny;
        }
        advance += glyph->width;
    }
    return clamp_int(round_to_int(advance * sx));
}

}  // namespace

int draw_text_in_font(const FontFace* face, int height, int width, int x, int y, const char* s, int colour) {
    if (!face) return draw_builtin(x, y, s, colour);
    if (face->vector) return draw_vector(*face, height, width, x, y, s, colour);
    return draw_raster(*face, x, y, s, colour);
}

}  // namespace vm
