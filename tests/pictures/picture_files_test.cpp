// The picture files the build draws: their layout, and pictures that serve
// the game's rules (headings, player colours, hit box, muzzle, flames).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "arena/match_state.h"

namespace {

namespace fs = std::filesystem;

std::vector<unsigned char> game_file(const std::string& name) {
    std::ifstream in(fs::path(VELMORAN_GAME_DIR) / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A picture decoded from the four-plane layout into palette indices.
struct Picture {
    int width = 0, height = 0;
    std::vector<int> pixels;
    int at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

Picture decode(const std::vector<unsigned char>& file, std::size_t offset) {
    const unsigned char* p = file.data() + offset;
    Picture pic;
    pic.width = p[0] | p[1] << 8;
    pic.height = p[2] | p[3] << 8;
    const int plane_row = (pic.width + 7) / 8;
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x) {
            int colour = 0;
            for (int plane = 0; plane < 4; ++plane)
                if (p[4 + (y * 4 + plane) * plane_row + x / 8] & (0x80 >> (x % 8))) colour |= 1 << plane;
            pic.pixels.push_back(colour);
        }
    return pic;
}

// One table of pictures inside a file.
struct Table {
    const char* name;
    const char* file;
    std::size_t offset;
    int count, size, bytes;
};
const Table kShips2{"player 2 ships", "ships.dat", 0, 33, 22, 268};
const Table kShips1{"player 1 ships", "ships.dat", 8844, 33, 22, 268};
const Table kFlames1{"player 1 flames", "ships.dat", 17688, 33, 31, 500};
const Table kFlames2{"player 2 flames", "ships.dat", 34188, 33, 29, 468};
const Table kStar{"star", "ships.dat", 49632, 1, 21, 256};
const Table kTbh{"tbh.dat", "tbh.dat", 0, 33, 22, 268};
const Table kFbh{"fbh.dat", "fbh.dat", 0, 33, 22, 268};
const Table kTfh{"tfh.dat", "tfh.dat", 0, 33, 22, 268};
const Table kFfh{"ffh.dat", "ffh.dat", 0, 33, 22, 268};

std::vector<Picture> load(const Table& t) {
    const auto file = game_file(t.file);
    std::vector<Picture> out;
    if (file.size() < t.offset + static_cast<std::size_t>(t.count) * t.bytes) return out;
    for (int i = 0; i < t.count; ++i) out.push_back(decode(file, t.offset + static_cast<std::size_t>(i) * t.bytes));
    return out;
}

// Every ship table with the colours of its player.
struct ShipSet {
    Table table;
    std::set<int> colours;
};
const ShipSet kShipSets[] = {
    {kShips1, {2, 10}}, {kShips2, {3, 11}}, {kTbh, {2, 10}}, {kTfh, {2, 10}}, {kFbh, {3, 11}}, {kFfh, {3, 11}},
};

class Pictures : public testing::Test {
protected:
    static void SetUpTestSuite() { vm::fill_direction_tables(); }
    static double cos_k(int k) { return vm::cos_table[k]; }
    static double sin_k(int k) { return vm::sin_table[k]; }
};

TEST_F(Pictures, FilesHaveTheirSizeAndEveryPictureItsWidthAndHeight) {
    const std::pair<const char*, std::size_t> sizes[] = {
        {"ships.dat", 49888}, {"tbh.dat", 8844}, {"fbh.dat", 8844}, {"tfh.dat", 8844}, {"ffh.dat", 8844}};
    for (const auto& [name, size] : sizes) EXPECT_EQ(game_file(name).size(), size) << name;

    for (const Table& t : {kShips2, kShips1, kFlames1, kFlames2, kStar, kTbh, kFbh, kTfh, kFfh}) {
        const auto file = game_file(t.file);
        for (int i = 0; i < t.count; ++i) {
            const std::size_t at = t.offset + static_cast<std::size_t>(i) * t.bytes;
            ASSERT_LE(at + 4, file.size()) << t.name;
            EXPECT_EQ(file[at] | file[at + 1] << 8, t.size) << t.name << " " << i;
            EXPECT_EQ(file[at + 2] | file[at + 3] << 8, t.size) << t.name << " " << i;
        }
    }
}

// The nose (the hull pixels farthest along the heading from the centre
// (10,10)) lies well ahead, on the heading's own axis; heading 32 looks
// like heading 0.
TEST_F(Pictures, EveryShipPointsAlongItsHeading) {
    for (const auto& set : kShipSets) {
        const auto pics = load(set.table);
        ASSERT_EQ(pics.size(), 33u) << set.table.name;
        for (int k = 0; k < 33; ++k) {
            const Picture& p = pics[k];
            double best = -1e9;
            for (int y = 0; y < 22; ++y)
                for (int x = 0; x < 22; ++x)
                    if (p.at(x, y)) best = std::max(best, (x - 10) * cos_k(k) + (y - 10) * sin_k(k));
            double across = 0;
            int n = 0;
            for (int y = 0; y < 22; ++y)
                for (int x = 0; x < 22; ++x)
                    if (p.at(x, y) && (x - 10) * cos_k(k) + (y - 10) * sin_k(k) >= best - 0.75) {
                        across += -(x - 10) * sin_k(k) + (y - 10) * cos_k(k);
                        ++n;
                    }
            EXPECT_GE(best, 6.5) << set.table.name << " heading " << k;
            EXPECT_LE(std::fabs(across / n), 1.0) << set.table.name << " heading " << k << ": nose off the axis";
        }
        EXPECT_EQ(pics[32].pixels, pics[0].pixels) << set.table.name;
    }
}

// The shot test tells the ships apart by colour, and counts a hit only
// inside the hit box (columns and rows 1..18); a ship's own shot, fired
// from rest 11 pixels ahead of the centre, must not land on its own hull.
TEST_F(Pictures, ShipsUseTheirPlayersColoursInsideTheHitBoxAndClearOfTheMuzzle) {
    for (const auto& set : kShipSets) {
        const auto pics = load(set.table);
        ASSERT_EQ(pics.size(), 33u) << set.table.name;
        for (int k = 0; k < 33; ++k) {
            const Picture& p = pics[k];
            std::set<int> used;
            for (int y = 0; y < 22; ++y)
                for (int x = 0; x < 22; ++x) {
                    const int c = p.at(x, y);
                    if (!c) continue;
                    used.insert(c);
                    EXPECT_TRUE(x >= 1 && x <= 18 && y >= 1 && y <= 18)
                        << set.table.name << " heading " << k << ": pixel (" << x << "," << y << ") outside the hit box";
                }
            EXPECT_EQ(used, set.colours) << set.table.name << " heading " << k;

            // The shot's cell: placed at the muzzle, then three steps at shot speed 256.
            int sx = (static_cast<int>(static_cast<float>(cos_k(k)) * 11.0f) + 10) * 256;
            int sy = (static_cast<int>(static_cast<float>(sin_k(k)) * 11.0f) + 10) * 256;
            const int vx = static_cast<int>(static_cast<float>(cos_k(k)) * 256.0f);
            const int vy = static_cast<int>(static_cast<float>(sin_k(k)) * 256.0f);
            for (int step = 0; step < 3; ++step) {
                sx += vx, sy += vy;
                const int x = sx >> 8, y = sy >> 8;
                if (x >= 0 && x < 22 && y >= 0 && y < 22) {
                    EXPECT_EQ(p.at(x, y), 0) << set.table.name << " heading " << k << ": own shot hits at step " << step;
                }
            }
        }
    }
}

// Each damaged set is its player's ship with a part gone: a different
// picture with fewer pixels for every heading, and guns lost differs from
// engine lost.
TEST_F(Pictures, DamagedShipsLackAPart) {
    const std::pair<Table, Table> sets[] = {{kShips1, kTbh}, {kShips1, kTfh}, {kShips2, kFbh}, {kShips2, kFfh}};
    for (const auto& [whole_table, damaged_table] : sets) {
        const auto whole = load(whole_table);
        const auto damaged = load(damaged_table);
        ASSERT_EQ(damaged.size(), 33u);
        for (int k = 0; k < 33; ++k) {
            auto lit = [](const Picture& p) { return 484 - std::count(p.pixels.begin(), p.pixels.end(), 0); };
            EXPECT_LT(lit(damaged[k]), lit(whole[k]) - 4) << damaged_table.name << " heading " << k;
        }
    }
    EXPECT_NE(load(kTbh)[0].pixels, load(kTfh)[0].pixels);
    EXPECT_NE(load(kFbh)[0].pixels, load(kFfh)[0].pixels);
}

// Flames centre on the ship's centre (15,15 of 31 x 31; 14,14 of 29 x 29),
// burn behind it in warm colours and barely touch its hull, since they
// are XOR-drawn over it.
TEST_F(Pictures, FlamesBurnBehindTheShipInWarmColours) {
    const std::set<int> warm = {4, 6, 12, 14, 15};
    const std::pair<Table, Table> pairs[] = {{kFlames1, kShips1}, {kFlames2, kShips2}};
    for (const auto& [flame_table, ship_table] : pairs) {
        const auto flames = load(flame_table);
        const auto ships = load(ship_table);
        ASSERT_EQ(flames.size(), 33u);
        const int centre = flame_table.size / 2;
        for (int k = 0; k < 33; ++k) {
            int lit = 0, behind = 0, on_hull = 0;
            for (int y = 0; y < flame_table.size; ++y)
                for (int x = 0; x < flame_table.size; ++x) {
                    const int c = flames[k].at(x, y);
                    if (!c) continue;
                    ++lit;
                    EXPECT_TRUE(warm.count(c)) << flame_table.name << " heading " << k << ": colour " << c;
                    if ((x - centre) * cos_k(k) + (y - centre) * sin_k(k) < -4.0) ++behind;
                    const int sx = x - centre + 10, sy = y - centre + 10;
                    if (sx >= 0 && sx < 22 && sy >= 0 && sy < 22 && ships[k].at(sx, sy)) ++on_hull;
                }
            EXPECT_GE(lit, 12) << flame_table.name << " heading " << k;
            EXPECT_GE(behind * 10, lit * 9) << flame_table.name << " heading " << k;
            EXPECT_LE(on_hull * 10, lit) << flame_table.name << " heading " << k;
        }
    }
}

// A bright star of several colours, none of them a ship's, lit at its
// centre.
TEST_F(Pictures, StarIsBrightAndColourful) {
    const auto star = load(kStar);
    ASSERT_EQ(star.size(), 1u);
    std::set<int> used;
    int lit = 0;
    for (int c : star[0].pixels)
        if (c) used.insert(c), ++lit;
    EXPECT_GE(used.size(), 3u);
    for (int ship_colour : {2, 3, 10, 11}) EXPECT_FALSE(used.count(ship_colour)) << ship_colour;
    EXPECT_EQ(star[0].at(10, 10), 15);
    EXPECT_GE(lit, 100);
}

}  // namespace
