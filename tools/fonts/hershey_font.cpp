/*
 * Builds a vector FontDesign for the codes 32..126 from a Hershey .jhf file. read_jhf parses each
 * record into a glyph's left and right bounds and its polylines, which are split at pen-up
 * markers. hershey_design scales these coordinates into the cell and emits each stroke as relative
 * moves, once for every pen offset. solid_pen supplies the 4 by 3 grid of offsets.
 */
#include "hershey_font.h"

#include <cmath>
#include <fstream>
#include <stdexcept>

namespace vm {

namespace {

// Hershey coordinates are letters: 'R' is 0. The band -16..16 holds every
// glyph of the Roman sets; the baseline is at 9.
constexpr int kBandTop = -16;
// The scale is cell_height / 32: a cell of 100 gives 3.125.
constexpr int kBandHeight = 32;
// The ascent is at(9 + 16) = at(25); for a cell of 100 that is 78.
constexpr int kBaseline = 9;

struct Point {
    int x, y;
};
using Polyline = std::vector<Point>;

struct HersheyGlyph {
    int left = 0, right = 0;
    std::vector<Polyline> strokes;
};

// Columns 5..7 of a record hold its count of coordinate pairs, including the leading left and
// right pair; the pairs themselves start at column 8.
std::vector<HersheyGlyph> read_jhf(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::vector<HersheyGlyph> glyphs;
    std::string line;
    while (std::getline(in, line)) {
        if (line.size() < 8) continue;
        const int pairs = std::stoi(line.substr(5, 3));
        std::string data = line.substr(8);
        // A long record may continue on the following lines.
        std::string more;
        while (static_cast<int>(data.size()) < 2 * pairs && std::getline(in, more)) data += more;
        // Also rejects a count below 1; a count that is not a number makes std::stoi throw.
        if (static_cast<int>(data.size()) < 2 * pairs || pairs < 1) throw std::runtime_error("short record in " + path);
        HersheyGlyph glyph;
        glyph.left = data[0] - 'R';
        glyph.right = data[1] - 'R';
        Polyline current;
        for (int i = 1; i < pairs; ++i) {
            // The pair " R" lifts the pen and ends the current polyline.
            if (data[2 * i] == ' ' && data[2 * i + 1] == 'R') {
                if (!current.empty()) glyph.strokes.push_back(current);
                current.clear();
                continue;
            }
            current.push_back({data[2 * i] - 'R', data[2 * i + 1] - 'R'});
        }
        if (!current.empty()) glyph.strokes.push_back(current);
        glyphs.push_back(glyph);
    }
    return glyphs;
}

}  // namespace

FontDesign hershey_design(const std::string& path, int cell_height, const std::vector<std::pair<int, int>>& pen) {
    const std::vector<HersheyGlyph> source = read_jhf(path);
    // Glyphs are looked up by position, as code minus 32, so the first 95 records must exist.
    if (source.size() < 95) throw std::runtime_error(path + " has fewer glyphs than printable ASCII");
    const double scale = static_cast<double>(cell_height) / kBandHeight;
    auto at = [&](int hershey) { return static_cast<int>(std::lround(hershey * scale)); };

    FontDesign design;
    design.vector = true;
    design.height = cell_height;
    design.ascent = at(kBaseline - kBandTop);
    design.points = cell_height * 72 / 96;
    design.weight = 700;
    design.family = 0x10;  // roman, with serifs
    design.first_char = 32;
    design.default_char = '?';
    design.break_char = ' ';
    for (int code = 32; code <= 126; ++code) {
        const HersheyGlyph& g = source[static_cast<std::size_t>(code - 32)];
        FontDesign::Glyph glyph;
        // For example, left -8 and right 8 span 16 units, which at scale 3.125 gives a width of
        // 50.
        glyph.width = at(g.right - g.left);
        int pen_x = 0, pen_y = 0;
        // Moves are relative to the last pen position, which starts at the origin and carries over
        // across every stroke and pen offset of the glyph.
        auto go = [&](int x, int y, bool draw) {
            glyph.moves.push_back({draw, x - pen_x, y - pen_y});
            pen_x = x;
            pen_y = y;
        };
        for (const auto& [ox, oy] : pen)
            for (const Polyline& line : g.strokes) {
                for (std::size_t i = 0; i < line.size(); ++i)
                    go(at(line[i].x - g.left) + ox, at(line[i].y - kBandTop) + oy, i > 0);
                // Adds a zero-length drawn move so that the single point marks.
                if (line.size() == 1) go(pen_x, pen_y, true);  // a dot
            }
        design.glyphs.push_back(std::move(glyph));
    }
    return design;
}

// Twelve offsets: x 0..3 for each y 0..2.
std::vector<std::pair<int, int>> solid_pen() {
    std::vector<std::pair<int, int>> pen;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) pen.push_back({x, y});
    return pen;
}

}  // namespace vm
