/*
 * Keeps the screen as one palette index per pixel, together with the clip region, viewport origin,
 * current position and drawing colour. Each write sets tile bits in written_rows. share_written
 * folds those into dirty_rows, which the display takes as rectangles, and into changed_rows, which
 * fold_changes turns into per-tile stamps of copy_count. A screen copy records the count it was
 * made at, so saving or restoring it copies only tiles stamped later. put_image decodes four-plane
 * images through a spread table.
 */
#include "platform/graphics.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>

#include "platform/backend.h"
#include "platform/text.h"

namespace vm {

// The 16 standard VGA colours as 0xRRGGBB, indexed by pixel value.
const std::uint32_t vga_palette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

using namespace screen_records;

namespace {

Point position{0, 0};
// Tiles written since the last take of dirty rectangles, and since a
// screen copy was last made or restored.
std::uint64_t dirty_rows[kTileRows];
std::uint64_t changed_rows[kTileRows];

// Writes collect in written_rows, so this must run before dirty_rows or changed_rows are read; it
// then clears written_rows.
void share_written() {
    for (int ty = 0; ty < kTileRows; ++ty) {
        dirty_rows[ty] |= written_rows[ty];
        changed_rows[ty] |= written_rows[ty];
        written_rows[ty] = 0;
    }
}
// Per tile, the copy count at its last write: a copy made at count c
// differs from the screen at most in the tiles stamped later than c.
std::uint32_t tile_stamps[kTileRows][kTileColumns];
// Starts at 1 because a made_at of 0 means "never copied", which forces a full copy.
std::uint32_t copy_count = 1;

// Coordinates on the screen, x1 <= x2 and y1 <= y2.
void mark_dirty(int x1, int y1, int x2, int y2) {
    // Columns is the mask of tiles first to last. With first = 1 and last = 3, (2 << 2) - 1 = 7,
    // shifted left by 1 gives 0b1110. This assumes at most 64 tile columns, and callers pass
    // already-clamped screen coordinates.
    const unsigned first = static_cast<unsigned>(x1) / kDirtyTile, last = static_cast<unsigned>(x2) / kDirtyTile;
    const std::uint64_t columns = ((std::uint64_t{2} << (last - first)) - 1) << first;
    for (unsigned ty = static_cast<unsigned>(y1) / kDirtyTile; ty <= static_cast<unsigned>(y2) / kDirtyTile; ++ty) {
        written_rows[ty] |= columns;
    }
}

void fold_changes() {
    share_written();
    for (int ty = 0; ty < kTileRows; ++ty) {
        for (std::uint64_t bits = changed_rows[ty]; bits; bits &= bits - 1)
            tile_stamps[ty][std::countr_zero(bits)] = copy_count;
        changed_rows[ty] = 0;
    }
}

// Copies the tiles written after `since` (all of them for 0) from one
// screen-sized array to the other; calls `copied(tx, ty)` for each.
template <typename F>
void copy_tiles(std::uint8_t (*to)[kScreenWidth], const std::uint8_t (*from)[kScreenWidth], std::uint32_t since,
                F copied) {
    // A copy that was never made takes the whole array, and every tile is reported.
    if (since == 0) {
        std::memcpy(to, from, sizeof pixels);
        for (int ty = 0; ty < kTileRows; ++ty)
            for (int tx = 0; tx < kTileColumns; ++tx) copied(tx, ty);
        return;
    }
    for (int ty = 0; ty < kTileRows; ++ty)
        for (int tx = 0; tx < kTileColumns; ++tx) {
            // Tiles stamped at or before since have not changed since that copy was made.
            if (tile_stamps[ty][tx] <= since) continue;
            for (int y = ty * kDirtyTile; y < (ty + 1) * kDirtyTile; ++y)
                std::memcpy(&to[y][tx * kDirtyTile], &from[y][tx * kDirtyTile], kDirtyTile);
            copied(tx, ty);
        }
}

bool tile_dirty(int tx, int ty) { return (dirty_rows[ty] >> tx) & 1; }

Rect clamped(int x1, int y1, int x2, int y2) {
    // Orders each pair, then clamps it to the screen: (700, -5, 10, 20) becomes (10, 0, screen
    // right edge, 20).
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    return {std::clamp(x1, 0, kScreenWidth - 1), std::clamp(y1, 0, kScreenHeight - 1),
            std::clamp(x2, 0, kScreenWidth - 1), std::clamp(y2, 0, kScreenHeight - 1)};
}

// Little-endian 16-bit value.
std::uint16_t read_word(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

void set_video_mode(int mode) {
    // Only mode 18 opens and resets the screen, and -1 closes it; any other mode does nothing.
    if (mode == 18) {
        backend().open_display();
        std::memset(pixels, 0, sizeof pixels);
        clip = {0, 0, kScreenWidth - 1, kScreenHeight - 1};
        origin = {0, 0};
        position = {0, 0};
        colour = 15;
        reset_text();
        mark_dirty(0, 0, kScreenWidth - 1, kScreenHeight - 1);
    } else if (mode == -1) {
        backend().close_display();
    }
}

void clear_screen(int area) {
    if (area == 0) {
        std::memset(pixels, 0, sizeof pixels);
        mark_dirty(0, 0, kScreenWidth - 1, kScreenHeight - 1);
        return;
    }
    // A non-zero area clears only the clip region.
    for (int y = clip.y1; y <= clip.y2; ++y) std::memset(&pixels[y][clip.x1], 0, clip.x2 - clip.x1 + 1);
    mark_dirty(clip.x1, clip.y1, clip.x2, clip.y2);
}

void set_clip_region(int x1, int y1, int x2, int y2) { clip = clamped(x1, y1, x2, y2); }

void set_viewport(int x1, int y1, int x2, int y2) {
    clip = clamped(x1, y1, x2, y2);
    origin = {x1, y1};
}


void move_to(int x, int y) { position = {x, y}; }
Point current_position() { return position; }

// Reports the clip in viewport coordinates, relative to origin.
ClipBox clip_box() { return {clip.x1 - origin.x, clip.y1 - origin.y, clip.x2 - origin.x, clip.y2 - origin.y}; }

// Takes screen coordinates, ignoring origin and clip, and keeps only the low four bits of the
// colour.
void poke_pixel(int x, int y, int c) {
    if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) return;
    pixels[y][x] = static_cast<std::uint8_t>(c & 15);
    mark_dirty_pixel(x, y);
}

namespace {

// A plane byte spread into eight one-byte lanes in pixel order (lane i
// holds bit 7 - i), so the four planes of eight pixels combine in four
// table look-ups, shifts and ors instead of 32 bit tests.
struct PlaneSpread {
    std::uint64_t lanes[256];
    PlaneSpread() {
        for (int b = 0; b < 256; ++b) {
            std::uint8_t bytes[8];
            for (int i = 0; i < 8; ++i) bytes[i] = (b >> (7 - i)) & 1;
            // The same memcpy that reads lanes back in put_image builds them here, so lane i is
            // byte i in memory whatever the byte order. For example, b = 0x80 puts 1 only in lane
            // 0.
            std::memcpy(&lanes[b], bytes, 8);
        }
    }
};
const PlaneSpread plane_spread;

}  // namespace

void put_image(int x, int y, const ImageBuffer& image, PutMode mode) {
    const auto& b = image.bytes;
    if (b.size() < 4) return;
    // Layout: a width word and a height word, then for each row four planes of plane_row bytes
    // each.
    const int w = read_word(b.data()), h = read_word(b.data() + 2);
    if (w < 1 || w > 16384 || h < 1) return;
    const std::size_t plane_row = static_cast<std::size_t>((w + 7) / 8);
    if (b.size() < 4 + plane_row * 4 * static_cast<std::size_t>(h)) return;  // never read past it
    const int sx = x + origin.x, sy = y + origin.y;
    // Nothing is drawn unless both corners are inside the clip; images are never partly clipped.
    if (!inside_clip(sx, sy) || !inside_clip(sx + w - 1, sy + h - 1)) return;

    const std::uint64_t* spread = plane_spread.lanes;
    const std::uint8_t* row = b.data() + 4;
    for (int r = 0; r < h; ++r, row += plane_row * 4) {
        std::uint8_t* out = &pixels[sy + r][sx];
        for (std::size_t g = 0; g < plane_row; ++g, out += 8) {
            // Plane k is shifted by k, so each lane gets bit k of its pixel's colour. A pixel set
            // in planes 0 and 2 becomes 1 | 4 = 5.
            const std::uint64_t value = spread[row[g]] | spread[row[plane_row + g]] << 1 |
                                        spread[row[2 * plane_row + g]] << 2 | spread[row[3 * plane_row + g]] << 3;
            std::uint8_t eight[8];
            std::memcpy(eight, &value, 8);
            // With w = 10 and g = 1, only n = 2 pixels are written.
            const int n = std::min(8, w - static_cast<int>(g) * 8);  // bits past the width are not drawn
            if (mode == PutMode::XOR)
                for (int i = 0; i < n; ++i) out[i] ^= eight[i];
            else
                std::memcpy(out, eight, static_cast<std::size_t>(n));
        }
    }
    mark_dirty(sx, sy, sx + w - 1, sy + h - 1);
}

DrawingState drawing_state() {
    return {clip.x1, clip.y1, clip.x2, clip.y2, origin.x, origin.y, position.x, position.y, colour};
}

void save_screen(ScreenCopy& copy) {
    fold_changes();
    // Reusing the same copy object copies only tiles changed since its last save. This relies on
    // the copy still holding the screen as it was at made_at.
    copy_tiles(copy.pixels, pixels, copy.made_at, [](int, int) {});
    copy.drawing = drawing_state();
    copy.made_at = copy_count++;
}

PendingTiles pending_tiles() {
    share_written();
    PendingTiles tiles;
    static_assert(sizeof tiles.rows == sizeof dirty_rows);
    std::copy(std::begin(dirty_rows), std::end(dirty_rows), tiles.rows);
    return tiles;
}

void set_pending_tiles(const PendingTiles& tiles) {
    share_written();  // what was written still counts for the screen copies
    std::copy(std::begin(tiles.rows), std::end(tiles.rows), dirty_rows);
}

void restore_screen(const ScreenCopy& copy) {
    fold_changes();
    // Restored tiles are marked dirty for the display and stamped with the current count, so other
    // copies treat them as changed. copy_count is not advanced here.
    copy_tiles(pixels, copy.pixels, copy.made_at, [](int tx, int ty) {
        dirty_rows[ty] |= std::uint64_t{1} << tx;
        tile_stamps[ty][tx] = copy_count;
    });
    const DrawingState& d = copy.drawing;
    clip = {d.clip_x1, d.clip_y1, d.clip_x2, d.clip_y2};
    origin = {d.origin_x, d.origin_y};
    position = {d.position_x, d.position_y};
    colour = d.colour;
}

// Matches put_image's layout: from (0, 0) to (9, 1), w = 10 and h = 2 give 2 * 4 * 2 + 4 = 20
// bytes.
std::int32_t image_size(int x1, int y1, int x2, int y2) {
    const std::int32_t w = std::abs(x1 - x2) + 1, h = std::abs(y1 - y2) + 1;
    return (w + 7) / 8 * 4 * h + 4;
}

int screen_pixel(int x, int y) {
    if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) return -1;
    return pixels[y][x];
}

const std::uint8_t* screen_pixels() { return &pixels[0][0]; }

DirtyRect take_dirty_rect() {
    share_written();
    // Inverted bounds with empty set, so the first dirty row replaces them.
    DirtyRect d{kTileColumns, kTileRows, -1, -1, true};
    for (int ty = 0; ty < kTileRows; ++ty) {
        if (!dirty_rows[ty]) continue;
        const int low = std::countr_zero(dirty_rows[ty]), high = 63 - std::countl_zero(dirty_rows[ty]);
        // The result is one bounding box over every dirty tile; y2 ends as the last dirty row.
        d = {std::min(d.x1, low), std::min(d.y1, ty), std::max(d.x2, high), ty, false};
        dirty_rows[ty] = 0;
    }
    if (d.empty) return {0, 0, 0, 0, true};
    return {d.x1 * kDirtyTile, d.y1 * kDirtyTile, (d.x2 + 1) * kDirtyTile - 1, (d.y2 + 1) * kDirtyTile - 1, false};
}

void take_dirty_rects(std::vector<DirtyRect>& out) {
    share_written();
    // Rectangles still growing downward, in tiles: x1..x2 on rows y1..y2.
    std::vector<DirtyRect> open, next;
    // Converts tile coordinates to inclusive pixel coordinates.
    auto close = [&out](const DirtyRect& t) {
        out.push_back({t.x1 * kDirtyTile, t.y1 * kDirtyTile, (t.x2 + 1) * kDirtyTile - 1,
                       (t.y2 + 1) * kDirtyTile - 1, false});
    };
    for (int ty = 0; ty < kTileRows; ++ty) {
        next.clear();
        std::size_t o = 0;  // runs and open rectangles are both ordered by x
        for (int tx = 0; tx < kTileColumns;) {
            if (!tile_dirty(tx, ty)) {
                ++tx;
                continue;
            }
            const int start = tx;
            while (tx < kTileColumns && tile_dirty(tx, ty)) ++tx;
            while (o < open.size() && open[o].x1 < start) close(open[o++]);
            // A run extends an open rectangle only if it spans exactly the same columns. Tiles 2
            // to 4 under an open 2 to 4 grow it by a row, while 2 to 5 starts a new rectangle.
            if (o < open.size() && open[o].x1 == start && open[o].x2 == tx - 1) {
                next.push_back({start, open[o].y1, tx - 1, ty, false});
                ++o;
            } else {
                next.push_back({start, ty, tx - 1, ty, false});
            }
        }
        // Open rectangles that no run continued on this row are closed.
        for (; o < open.size(); ++o) close(open[o]);
        open.swap(next);
        dirty_rows[ty] = 0;
    }
    // Rectangles still open after the last row end at the bottom tile row.
    for (const auto& t : open) close(t);
}

}  // namespace vm
