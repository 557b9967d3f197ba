#pragma once
// The 640 x 480, 16-colour screen and the drawing operations the game
// uses: video mode, clipping, viewport, pixels and pictures.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vm {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;

// A picture in the four-plane layout of the 16-colour mode:
// width word, height word (little-endian), then per row the plane rows
// 0..3, each ceil(w/8) bytes with the leftmost pixel in bit 7.
struct ImageBuffer {
    std::vector<std::uint8_t> bytes;
};

enum class PutMode { PSET, XOR };

// 18: the 640 x 480 graphics mode (screen cleared, text colour 15, clip the
// whole screen). -1: back to text mode, which closes the window.
void set_video_mode(int mode);
// 0: the whole screen to colour 0; 1: the clip region (or viewport).
void clear_screen(int area);
// Edges inclusive, clamped to the screen (640 acts as 639).
void set_clip_region(int x1, int y1, int x2, int y2);
// Like the clip region, and moves the drawing origin to (x1, y1).
void set_viewport(int x1, int y1, int x2, int y2);
inline void set_color(int colour);
inline int current_color();
void move_to(int x, int y);
struct Point { int x, y; };
Point current_position();
// Plots in the drawing colour; the previous colour, or -1 outside the clip.
inline int set_pixel(int x, int y);
// The same in the colour given, leaving the drawing colour alone.
inline int plot_pixel(int x, int y, int colour);
// Draws a picture with its top-left at (x, y), all or nothing.
void put_image(int x, int y, const ImageBuffer& image, PutMode mode);
// Bytes of an ImageBuffer covering that rectangle.
std::int32_t image_size(int x1, int y1, int x2, int y2);

// The colour at a screen pixel (absolute coordinates, no clip), or -1 off screen.
int screen_pixel(int x, int y);
// For backends and tests: the palette indices, row after row.
const std::uint8_t* screen_pixels();
// For character-cell text: writes a screen pixel, ignoring clip and origin.
void poke_pixel(int x, int y, int colour);
// For the fonts: plots in a colour if inside the clip, viewport-relative.
inline void plot_clipped(int x, int y, int colour);
// For the fonts: the clip region relative to the drawing origin, edges
// inclusive, so text drawing can skip what cannot show.
struct ClipBox { int x1, y1, x2, y2; };
ClipBox clip_box();

// What was written since the last take, for presenting only what changed.
// Writes are tracked in tiles of kDirtyTile x kDirtyTile pixels, so both
// calls report whole tiles (edges inclusive, clamped to the screen).
inline constexpr int kDirtyTile = 16;
struct DirtyRect { int x1, y1, x2, y2; bool empty; };
// One rectangle around everything written.
DirtyRect take_dirty_rect();
// Rectangles covering exactly the tiles written (runs of tiles in a row,
// joined with the same run in the rows below), so two ships far apart and
// the status bar do not make the whole screen dirty; appended to `out`.
void take_dirty_rects(std::vector<DirtyRect>& out);

// What the drawing operations keep between calls: the clip region (edges
// inclusive, on the screen), the drawing origin, the current position and
// the drawing colour.
struct DrawingState {
    int clip_x1, clip_y1, clip_x2, clip_y2;
    int origin_x, origin_y;
    int position_x, position_y;
    int colour;
    friend bool operator==(const DrawingState&, const DrawingState&) = default;
};
DrawingState drawing_state();

// A copy of the screen and the drawing state, for saving and restoring the
// game's state. The screen remembers which tiles it wrote after each copy
// was made, so saving into a copy again, or restoring one, moves only the
// tiles that differ. A copy belongs to this one screen; copying it as a
// value keeps it valid.
struct ScreenCopy {
    std::uint8_t pixels[kScreenHeight][kScreenWidth];
    DrawingState drawing{};
    std::uint32_t made_at = 0;  // the screen's count of copies when made; 0: never
};
void save_screen(ScreenCopy& copy);
// The restored tiles count as written, for presenting.
void restore_screen(const ScreenCopy& copy);

// The tiles waiting to be presented. Work that leaves the screen as it
// found it (the computer pilot's lookahead: frames run and restored) takes
// them before and puts them back after, so it presents nothing.
struct PendingTiles {
    std::uint64_t rows[(kScreenHeight + kDirtyTile - 1) / kDirtyTile];
    friend bool operator==(const PendingTiles&, const PendingTiles&) = default;
};
PendingTiles pending_tiles();
void set_pending_tiles(const PendingTiles& tiles);

// The standard VGA palette as 0xRRGGBB.
extern const std::uint32_t vga_palette[16];

// The screen's own records, here so that the per-pixel operations inline
// into the game's loops; nothing else should touch them.
namespace screen_records {
struct Rect { int x1, y1, x2, y2; };
inline constexpr int kTileColumns = kScreenWidth / kDirtyTile, kTileRows = kScreenHeight / kDirtyTile;
static_assert(kTileColumns * kDirtyTile == kScreenWidth && kTileRows * kDirtyTile == kScreenHeight);
static_assert(kTileColumns <= 64);

inline std::uint8_t pixels[kScreenHeight][kScreenWidth];
inline Rect clip{0, 0, kScreenWidth - 1, kScreenHeight - 1};  // on the screen, edges inclusive
inline Point origin{0, 0};
inline int colour = 15;
// One bit per tile written lately, a word per row of tiles: a plot costs
// one OR. The presenter's and the screen copies' own records of what was
// written since they last looked take these bits in when they look.
inline std::uint64_t written_rows[kTileRows];

inline bool inside_clip(int sx, int sy) { return sx >= clip.x1 && sx <= clip.x2 && sy >= clip.y1 && sy <= clip.y2; }
inline void mark_dirty_pixel(int sx, int sy) {
    const std::uint64_t bit = std::uint64_t{1} << (static_cast<unsigned>(sx) / kDirtyTile);
    written_rows[static_cast<unsigned>(sy) / kDirtyTile] |= bit;
}
}  // namespace screen_records

inline void set_color(int c) { screen_records::colour = c & 15; }
inline int current_color() { return screen_records::colour; }

inline int plot_pixel(int x, int y, int c) {
    using namespace screen_records;
    const int sx = x + origin.x, sy = y + origin.y;
    if (!inside_clip(sx, sy)) return -1;
    const int previous = pixels[sy][sx];
    pixels[sy][sx] = static_cast<std::uint8_t>(c & 15);
    mark_dirty_pixel(sx, sy);
    return previous;
}

inline int set_pixel(int x, int y) { return plot_pixel(x, y, screen_records::colour); }
inline void plot_clipped(int x, int y, int c) { plot_pixel(x, y, c); }

// plot_pixel with the clip region and origin held in registers, for loops
// that plot many pixels; taken afresh after anything that may move them.
class Plotter {
public:
    Plotter()
        : ox_(screen_records::origin.x), oy_(screen_records::origin.y), x1_(screen_records::clip.x1),
          y1_(screen_records::clip.y1), w_(static_cast<unsigned>(screen_records::clip.x2 - screen_records::clip.x1)),
          h_(static_cast<unsigned>(screen_records::clip.y2 - screen_records::clip.y1)) {}
    int plot(int x, int y, int c) const {
        const int sx = x + ox_, sy = y + oy_;
        if (static_cast<unsigned>(sx - x1_) > w_ || static_cast<unsigned>(sy - y1_) > h_) return -1;
        std::uint8_t& pixel = screen_records::pixels[sy][sx];
        const int previous = pixel;
        pixel = static_cast<std::uint8_t>(c & 15);
        screen_records::mark_dirty_pixel(sx, sy);
        return previous;
    }

private:
    int ox_, oy_, x1_, y1_;
    unsigned w_, h_;
};

}  // namespace vm
