// Draws every picture the game shows with put_image -- the two ships by
// heading, their exhaust flames, the star and the four damaged-ship sets --
// and writes them as picture files in the four-plane layout the game loads:
//
//   make_pictures OUTDIR [--contact-sheet FILE.png] [--icons DIR SIZES]
//
// --icons also writes the desktop icon drawn from the same ship,
// DIR/velmoran-SIZE.png for each of the comma-separated SIZES.
//
// Ships and flames are drawn from one shape in the ship's own frame
// (u forward along the heading, v to starboard) and sampled per heading,
// so every heading shows the same ship turned. The ship's centre is pixel
// (10,10) of its 22 x 22 picture: shots leave 11 pixels ahead of it, and
// the flames are drawn centred on it.
#include <png.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kDirections = 33;
constexpr double kDirectionStep = 0.19634954084375;  // 2 pi / 32

// A picture as palette indices, row after row.
struct Canvas {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
    Canvas(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, 0) {}
    std::uint8_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// The in-memory picture layout: width and height words, then per row the
// plane rows 0..3 (blue, green, red, intensity), leftmost pixel in bit 7.
std::vector<std::uint8_t> encode(const Canvas& c) {
    const int plane_row = (c.width + 7) / 8;
    std::vector<std::uint8_t> out(4 + static_cast<std::size_t>(plane_row) * 4 * c.height, 0);
    out[0] = static_cast<std::uint8_t>(c.width & 0xFF);
    out[1] = static_cast<std::uint8_t>(c.width >> 8);
    out[2] = static_cast<std::uint8_t>(c.height & 0xFF);
    out[3] = static_cast<std::uint8_t>(c.height >> 8);
    for (int y = 0; y < c.height; ++y) {
        std::uint8_t* row = out.data() + 4 + static_cast<std::size_t>(y) * plane_row * 4;
        for (int x = 0; x < c.width; ++x)
            for (int plane = 0; plane < 4; ++plane)
                if (c.at(x, y) & (1 << plane)) row[plane * plane_row + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    }
    return out;
}

// ---------------------------------------------------------------- shapes

struct Vec {
    double u, v;
};

// One filled polygon in the ship's frame; later parts lie over earlier
// ones, and colour 0 cuts a hole. A pixel shows whatever covers most of
// it, each part's share counted `weight` times, so thin parts (gun
// barrels) survive every rotation.
struct Part {
    std::vector<Vec> outline;
    int colour;
    double weight = 1.0;
};

bool inside(const std::vector<Vec>& poly, double u, double v) {
    bool in = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Vec& a = poly[i];
        const Vec& b = poly[j];
        if ((a.v > v) != (b.v > v) && u < (b.u - a.u) * (v - a.v) / (b.v - a.v) + a.u) in = !in;
    }
    return in;
}

std::vector<Vec> rect(double u1, double v1, double u2, double v2) { return {{u1, v1}, {u2, v1}, {u2, v2}, {u1, v2}}; }

// A colour for a point of the ship's frame, or -1 where the shape is empty.
using Field = std::function<int(double u, double v)>;

constexpr int kSub = 6;  // samples per pixel side

// Samples a picture of size w x h whose pixel (cx, cy) is the centre of the
// frame turned to heading k. Pixel (x, y) covers offsets (x - cx) +- 0.5.
Canvas render_parts(int size, int centre, int k, const std::vector<Part>& parts) {
    Canvas c(size, size);
    const double a = k * kDirectionStep;
    const double fx = std::cos(a), fy = std::sin(a);  // forward on screen
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double score[16] = {};  // score[0]: empty space and holes
            for (int sy = 0; sy < kSub; ++sy)
                for (int sx = 0; sx < kSub; ++sx) {
                    const double dx = x - centre + (sx + 0.5) / kSub - 0.5;
                    const double dy = y - centre + (sy + 0.5) / kSub - 0.5;
                    const double u = dx * fx + dy * fy;    // along the heading
                    const double v = -dx * fy + dy * fx;   // to starboard
                    auto top = parts.rbegin();
                    while (top != parts.rend() && !inside(top->outline, u, v)) ++top;
                    if (top == parts.rend()) score[0] += 1.0;
                    else score[top->colour] += top->weight;
                }
            int best = 0;
            for (int i = 1; i < 16; ++i)
                if (score[i] > score[best]) best = i;
            c.at(x, y) = static_cast<std::uint8_t>(best);
        }
    return c;
}

Canvas render_field(int size, int centre, int k, const Field& field) {
    Canvas c(size, size);
    const double a = k * kDirectionStep;
    const double fx = std::cos(a), fy = std::sin(a);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            int count[16] = {};
            int covered = 0;
            for (int sy = 0; sy < kSub; ++sy)
                for (int sx = 0; sx < kSub; ++sx) {
                    const double dx = x - centre + (sx + 0.5) / kSub - 0.5;
                    const double dy = y - centre + (sy + 0.5) / kSub - 0.5;
                    const int colour = field(dx * fx + dy * fy, -dx * fy + dy * fx);
                    if (colour > 0) ++count[colour], ++covered;
                }
            if (covered * 2 < kSub * kSub) continue;
            int best = 1;
            for (int i = 1; i < 16; ++i)
                if (count[i] > count[best]) best = i;
            c.at(x, y) = static_cast<std::uint8_t>(best);
        }
    return c;
}

// ---------------------------------------------------------------- the ship

struct Colours {
    int dark, bright;
};
constexpr Colours kPlayer1{2, 10};
constexpr Colours kPlayer2{3, 11};

enum class Damage { none, guns, engine };

// The fighter, nose at u = +8, everything within about 8 pixels of the
// centre so that it stays inside the hit box (columns and rows 1..18) and
// clear of the muzzle 11 pixels ahead.
std::vector<Part> ship_parts(Colours c, Damage damage) {
    std::vector<Part> parts;
    // The arrowhead hull, dark, its back cut in between the wing tips.
    parts.push_back({{{8.2, 0}, {-5.4, -6.0}, {-4.0, -2.4}, {-4.0, 2.4}, {-5.4, 6.0}}, c.dark});
    // Bright canopy ridge along the middle, pointing the way.
    parts.push_back({{{6.6, 0}, {3.0, -1.2}, {-2.8, -1.1}, {-2.8, 1.1}, {3.0, 1.2}}, c.bright});
    if (damage != Damage::guns) {
        // Gun pods on the wing tips, reaching forward of the leading edge.
        parts.push_back({rect(-5.4, -5.8, 0.2, -4.7), c.bright, 2.0});
        parts.push_back({rect(-5.4, 4.7, 0.2, 5.8), c.bright, 2.0});
    }
    if (damage != Damage::engine) {
        // Engine block at the back, glowing bright.
        parts.push_back({rect(-7.8, -1.7, -3.6, 1.7), c.bright});
    } else {
        // The engine is gone: the back torn open.
        parts.push_back({{{-4.6, -2.6}, {-2.4, -1.0}, {-3.4, 0.0}, {-2.4, 1.0}, {-4.6, 2.6}}, 0});
    }
    return parts;
}

Canvas ship_picture(Colours c, Damage damage, int k) { return render_parts(22, 10, k, ship_parts(c, damage)); }

// ---------------------------------------------------------------- flames

// A flame behind the nozzle (which ends at u = -7.9), `length` pixels long:
// white-hot at the root, then yellow, light red and red toward the tips,
// which split into three tongues, the middle one longest.
Field flame(double length) {
    return [length](double u, double v) -> int {
        const double s = -8.2 - u;  // distance behind the nozzle
        if (s < 0 || s > length) return -1;
        const double t = s / length;
        const double a = std::fabs(v);
        // The plume leaves the nozzle at its width, swells a little, then narrows.
        const double half = 1.5 + 1.4 * std::sin(3.14159265 * std::min(t * 1.4, 1.0)) * (1.0 - 0.4 * t);
        if (a > half) return -1;
        if (t > 0.55) {
            // Three tongues: the middle one reaches the end, the outer ones less far.
            const double middle = 1.0 * (1.0 - t) / 0.45 + 0.4;
            const double outer = t < 0.85 ? 0.7 * (0.85 - t) / 0.3 + 0.25 : 0.0;
            const bool in_middle = a <= middle;
            const bool in_outer = std::fabs(a - 1.9) <= outer;
            if (!in_middle && !in_outer) return -1;
        }
        const double heat = std::max(t * 1.1, a / half * 0.8);
        if (heat < 0.30) return 15;
        if (heat < 0.55) return 14;
        if (heat < 0.80) return 12;
        return 4;
    };
}

// ---------------------------------------------------------------- the star

// A bright star with four long rays on the axes and four short ones on the
// diagonals: white core, yellow body, light red and brown corona, red tips.
Canvas star_picture() {
    Canvas c(21, 21);
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 21; ++x) {
            const double dx = x - 10, dy = y - 10;
            const double r = std::hypot(dx, dy);
            const double ax = std::fabs(dx), ay = std::fabs(dy);
            const double axis = std::min(ax, ay);             // distance from the nearest axis
            const double diag = std::fabs(ax - ay) / std::sqrt(2.0);  // from the nearest diagonal
            int colour = 0;
            if (r <= 2.5) colour = 15;
            else if (r <= 4.6) colour = 14;
            else if (r <= 6.1) colour = 12;
            else if (r <= 6.9 && (static_cast<int>(std::atan2(dy, dx) * 16 / 3.14159265 + 32) % 2 == 0)) colour = 6;
            // Long rays on the axes, tapering to a point at the picture edge.
            if (colour == 0 && axis <= 1.0 - r / 11.0 * 0.9 && r <= 10.0) colour = r < 7.5 ? 14 : (r < 9.0 ? 12 : 4);
            if (colour != 0 && axis < 0.5 && r > 3.0 && r < 8.0) colour = 15;  // white spine
            // Short diagonal rays.
            if (colour == 0 && diag <= 0.8 - (r - 5.0) / 4.0 * 0.5 && r <= 9.0) colour = r < 7.6 ? 12 : 4;
            c.at(x, y) = static_cast<std::uint8_t>(colour);
        }
    return c;
}

// ---------------------------------------------------------------- output

bool write_file(const std::string& path, const std::vector<Canvas>& pictures) {
    std::ofstream out(path, std::ios::binary);
    for (const Canvas& c : pictures) {
        const auto bytes = encode(c);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    out.close();
    if (!out) {
        std::fprintf(stderr, "make_pictures: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

const std::uint32_t kPalette[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                                    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// Writes `height` rows of 8-bit samples as a PNG: `header` sets the
// image's header (and palette), `row(y)` gives row y. False when the file
// cannot be opened or written or libpng fails.
bool write_png_rows(const std::string& path, int height, const std::function<void(png_structp, png_infop)>& header,
                    const std::function<const png_byte*(int)>& row) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    header(png, info);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) png_write_row(png, const_cast<png_bytep>(row(y)));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

bool write_png(const std::string& path, const Canvas& c) {
    const auto header = [&](png_structp png, png_infop info) {
        png_set_IHDR(png, info, static_cast<png_uint_32>(c.width), static_cast<png_uint_32>(c.height), 8,
                     PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_color palette[16];
        for (int i = 0; i < 16; ++i)
            palette[i] = {static_cast<png_byte>(kPalette[i] >> 16), static_cast<png_byte>(kPalette[i] >> 8),
                          static_cast<png_byte>(kPalette[i])};
        png_set_PLTE(png, info, palette, 16);
    };
    return write_png_rows(path, c.height, header,
                          [&](int y) { return c.pixels.data() + static_cast<std::size_t>(y) * c.width; });
}

// ---------------------------------------------------------------- the icon

// Player 1's ship heading up and to the right with its flame, drawn from
// the same shapes at `size` x `size` pixels as RGBA (0xRRGGBBAA): a
// pixel's colour is the mean of the parts its samples fall on and its
// opacity their share, so the edges stay smooth at every size.
std::vector<std::uint32_t> icon_pixels(int size) {
    const std::vector<Part> parts = ship_parts(kPlayer1, Damage::none);
    const Field fire = flame(6.6);
    constexpr int kIconSub = 8;
    constexpr double kSpan = 18.0;  // ship units across the icon
    constexpr double kMiddle = -3.3;  // the u at the icon's centre: halfway from flame tip to nose
    const double a = 28 * kDirectionStep;
    const double fx = std::cos(a), fy = std::sin(a);
    std::vector<std::uint32_t> out(static_cast<std::size_t>(size) * size, 0);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double r = 0, g = 0, b = 0, covered = 0;
            for (int sy = 0; sy < kIconSub; ++sy)
                for (int sx = 0; sx < kIconSub; ++sx) {
                    const double dx = ((x + (sx + 0.5) / kIconSub) / size - 0.5) * kSpan;
                    const double dy = ((y + (sy + 0.5) / kIconSub) / size - 0.5) * kSpan;
                    const double u = dx * fx + dy * fy + kMiddle, v = -dx * fy + dy * fx;
                    auto top = parts.rbegin();
                    while (top != parts.rend() && !inside(top->outline, u, v)) ++top;
                    const int colour = top != parts.rend() ? top->colour : fire(u, v);
                    if (colour <= 0) continue;
                    const std::uint32_t rgb = kPalette[colour];
                    r += rgb >> 16 & 0xFF, g += rgb >> 8 & 0xFF, b += rgb & 0xFF, covered += 1;
                }
            if (covered == 0) continue;
            const auto mean = [&](double sum) { return static_cast<std::uint32_t>(sum / covered + 0.5); };
            const auto alpha = static_cast<std::uint32_t>(covered * 255 / (kIconSub * kIconSub) + 0.5);
            out[static_cast<std::size_t>(y) * size + x] = mean(r) << 24 | mean(g) << 16 | mean(b) << 8 | alpha;
        }
    return out;
}

bool write_rgba_png(const std::string& path, int size, const std::vector<std::uint32_t>& pixels) {
    const auto header = [&](png_structp png, png_infop info) {
        png_set_IHDR(png, info, static_cast<png_uint_32>(size), static_cast<png_uint_32>(size), 8, PNG_COLOR_TYPE_RGBA,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    };
    std::vector<png_byte> bytes(static_cast<std::size_t>(size) * 4);
    return write_png_rows(path, size, header, [&](int y) {
        for (int x = 0; x < size; ++x)
            for (int c = 0; c < 4; ++c)
                bytes[static_cast<std::size_t>(x) * 4 + c] =
                    static_cast<png_byte>(pixels[static_cast<std::size_t>(y) * size + x] >> (24 - 8 * c));
        return static_cast<const png_byte*>(bytes.data());
    });
}

// `sizes`: comma-separated sizes in pixels, each 1 to 1024.
bool write_icons(const std::string& dir, const std::string& sizes) {
    std::error_code made;
    std::filesystem::create_directories(dir, made);
    for (std::size_t at = 0; at < sizes.size();) {
        const std::size_t comma = std::min(sizes.find(',', at), sizes.size());
        const std::string text = sizes.substr(at, comma - at);
        at = comma + 1;
        const int size = text.find_first_not_of("0123456789") == std::string::npos && !text.empty() && text.size() < 5
                             ? std::stoi(text) : 0;
        if (size < 1 || size > 1024) {
            std::fprintf(stderr, "make_pictures: icon size \"%s\" is not 1 to 1024\n", text.c_str());
            return false;
        }
        const std::string path = dir + "/velmoran-" + std::to_string(size) + ".png";
        if (!write_rgba_png(path, size, icon_pixels(size))) {
            std::fprintf(stderr, "make_pictures: cannot write %s\n", path.c_str());
            return false;
        }
    }
    return true;
}

void blit(Canvas& sheet, const Canvas& c, int x0, int y0, int scale, bool xor_mode = false) {
    for (int y = 0; y < c.height * scale; ++y)
        for (int x = 0; x < c.width * scale; ++x) {
            std::uint8_t& out = sheet.at(x0 + x, y0 + y);
            const std::uint8_t in = c.at(x / scale, y / scale);
            out = xor_mode ? static_cast<std::uint8_t>(out ^ in) : in;
        }
}

// A ship with its exhaust XOR-drawn over it, as a thrust shows it.
Canvas thrusting(const Canvas& ship, const Canvas& exhaust) {
    Canvas c(exhaust.width, exhaust.height);
    const int offset = (exhaust.width - 1) / 2 - 10;  // 5 for 31 x 31, 4 for 29 x 29
    blit(c, ship, offset, offset, 1);
    blit(c, exhaust, 0, 0, 1, true);
    return c;
}

// Every table: first all at 1x, one row per table; then each table at 3x,
// eleven headings to a row. Cells are framed in dark grey.
Canvas contact_sheet(const std::vector<std::vector<Canvas>>& tables) {
    constexpr int cell = 34, big = 3, per_row = 11;
    const int width = kDirections * cell;
    int height = static_cast<int>(tables.size()) * cell + 8;
    for (const auto& t : tables) height += static_cast<int>((t.size() + per_row - 1) / per_row) * (cell * big) + 8;
    Canvas sheet(width, height);
    auto frame = [&](int x0, int y0, int size) {
        for (int i = 0; i < size; ++i) {
            sheet.at(x0 + i, y0) = sheet.at(x0 + i, y0 + size - 1) = 8;
            sheet.at(x0, y0 + i) = sheet.at(x0 + size - 1, y0 + i) = 8;
        }
    };
    int y = 0;
    for (const auto& t : tables) {
        for (std::size_t i = 0; i < t.size(); ++i) {
            const int x0 = static_cast<int>(i) * cell;
            frame(x0, y, cell);
            blit(sheet, t[i], x0 + (cell - t[i].width) / 2, y + (cell - t[i].height) / 2, 1);
        }
        y += cell;
    }
    y += 8;
    for (const auto& t : tables) {
        for (std::size_t i = 0; i < t.size(); ++i) {
            const int x0 = static_cast<int>(i % per_row) * cell * big;
            const int y0 = y + static_cast<int>(i / per_row) * cell * big;
            frame(x0, y0, cell * big);
            blit(sheet, t[i], x0 + (cell - t[i].width) / 2 * big, y0 + (cell - t[i].height) / 2 * big, big);
        }
        y += static_cast<int>((t.size() + per_row - 1) / per_row) * cell * big + 8;
    }
    return sheet;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out_dir, sheet_path, icon_dir, icon_sizes;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--contact-sheet" && i + 1 < argc) sheet_path = argv[++i];
        else if (a == "--icons" && i + 2 < argc) icon_dir = argv[++i], icon_sizes = argv[++i];
        else if (out_dir.empty() && a.rfind("--", 0) != 0) out_dir = a;
        else out_dir.clear(), i = argc;
    }
    if (out_dir.empty()) {
        std::fputs("usage: make_pictures OUTDIR [--contact-sheet FILE.png] [--icons DIR SIZES]\n", stderr);
        return 2;
    }

    auto table = [](const std::function<Canvas(int)>& draw) {
        std::vector<Canvas> t;
        for (int k = 0; k < kDirections; ++k) t.push_back(draw(k));
        return t;
    };
    const auto ships1 = table([](int k) { return ship_picture(kPlayer1, Damage::none, k); });
    const auto ships2 = table([](int k) { return ship_picture(kPlayer2, Damage::none, k); });
    // Player 1's flames are 31 x 31, player 2's 29 x 29, both centred on the ship.
    const auto flames1 = table([](int k) { return render_field(31, 15, k, flame(6.6)); });
    const auto flames2 = table([](int k) { return render_field(29, 14, k, flame(5.6)); });
    const auto tbh = table([](int k) { return ship_picture(kPlayer1, Damage::guns, k); });
    const auto fbh = table([](int k) { return ship_picture(kPlayer2, Damage::guns, k); });
    const auto tfh = table([](int k) { return ship_picture(kPlayer1, Damage::engine, k); });
    const auto ffh = table([](int k) { return ship_picture(kPlayer2, Damage::engine, k); });
    const Canvas star = star_picture();

    std::vector<Canvas> ships;
    for (const auto* t : {&ships2, &ships1, &flames1, &flames2}) ships.insert(ships.end(), t->begin(), t->end());
    ships.push_back(star);

    std::error_code made;
    std::filesystem::create_directories(out_dir, made);
    const std::string dir = out_dir + "/";
    bool ok = write_file(dir + "ships.dat", ships) && write_file(dir + "tbh.dat", tbh) &&
              write_file(dir + "fbh.dat", fbh) && write_file(dir + "tfh.dat", tfh) && write_file(dir + "ffh.dat", ffh);

    if (ok && !sheet_path.empty()) {
        std::vector<Canvas> thrust1, thrust2;
        for (int k = 0; k < kDirections; ++k) {
            thrust1.push_back(thrusting(ships1[k], flames1[k]));
            thrust2.push_back(thrusting(ships2[k], flames2[k]));
        }
        const Canvas sheet = contact_sheet({ships1, ships2, flames1, flames2, thrust1, thrust2, tbh, tfh, fbh, ffh, {star}});
        if (!write_png(sheet_path, sheet)) {
            std::fprintf(stderr, "make_pictures: cannot write %s\n", sheet_path.c_str());
            ok = false;
        }
    }
    if (ok && !icon_dir.empty()) ok = write_icons(icon_dir, icon_sizes);
    return ok ? 0 : 1;
}
