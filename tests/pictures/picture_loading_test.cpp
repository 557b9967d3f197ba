// Loading the picture files into the picture tables, and what a missing or
// short file does.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>

#include "platform/errors.h"
#include "platform/pictures.h"
#include "support/test_support.h"

namespace vm {
namespace {

constexpr int kShip = 268, kFlame1 = 500, kFlame2 = 468, kStar = 256;

// Picture i of a fixture file is filled with byte first + i, so every
// picture shows where it came from.
std::string fixture(const std::vector<int>& sizes, int first) {
    std::string out;
    for (std::size_t i = 0; i < sizes.size(); ++i) out.append(static_cast<std::size_t>(sizes[i]), static_cast<char>(first + i));
    return out;
}

std::vector<int> ships_layout() {
    std::vector<int> sizes;
    for (int size : {kShip, kShip, kFlame1, kFlame2}) sizes.insert(sizes.end(), 33, size);
    sizes.push_back(kStar);
    return sizes;
}

// True when the picture is `size` bytes, all of them `byte`.
testing::AssertionResult filled(const ImageBuffer& picture, int size, int byte) {
    if (static_cast<int>(picture.bytes.size()) != size)
        return testing::AssertionFailure() << picture.bytes.size() << " bytes, not " << size;
    const auto wrong = std::find_if(picture.bytes.begin(), picture.bytes.end(),
                                    [&](std::uint8_t b) { return b != static_cast<std::uint8_t>(byte); });
    if (wrong != picture.bytes.end()) return testing::AssertionFailure() << "byte " << int(*wrong) << ", not " << byte;
    return testing::AssertionSuccess();
}

// Runs each test inside a scratch directory of its own.
class PictureLoading : public testing::Test {
protected:
    void SetUp() override {
        home_ = vt::fs::current_path();
        vt::fs::current_path(dir_.path);
    }
    void TearDown() override { vt::fs::current_path(home_); }
    vt::ScratchDir dir_{false};
    vt::fs::path home_;
};

TEST_F(PictureLoading, ShipsFileFillsTheTablesInFileOrderAndIgnoresExtraBytes) {
    for (const std::size_t extra : {0, 1000}) {
        dir_.write("ships.dat", fixture(ships_layout(), 1) + std::string(extra, '\xEE'));
        load_pictures();
        for (int k = 0; k < 33; ++k) {
            EXPECT_TRUE(filled(ship_pictures[2][k], kShip, 1 + k)) << "player 2 ship " << k;
            EXPECT_TRUE(filled(ship_pictures[1][k], kShip, 34 + k)) << "player 1 ship " << k;
            EXPECT_TRUE(filled(exhaust_pictures[1][k], kFlame1, 67 + k)) << "player 1 flame " << k;
            EXPECT_TRUE(filled(exhaust_pictures[2][k], kFlame2, 100 + k)) << "player 2 flame " << k;
        }
        EXPECT_TRUE(filled(star_picture, kStar, 133));
    }
}

TEST_F(PictureLoading, ReloadAndDamagedSetsOverwriteTheShipBuffersInPlace) {
    dir_.write("ships.dat", fixture(ships_layout(), 1));
    load_pictures();
    const std::uint8_t* buffer1 = ship_pictures[1][5].bytes.data();
    const std::uint8_t* buffer2 = ship_pictures[2][5].bytes.data();

    // A damaged set lands in its player's table only.
    dir_.write("tbh.dat", fixture(std::vector<int>(33, kShip), 150));
    dir_.write("ffh.dat", fixture(std::vector<int>(33, kShip), 200));
    load_damage_pictures("tbh.dat", 1);
    for (int k = 0; k < 33; ++k) {
        EXPECT_TRUE(filled(ship_pictures[1][k], kShip, 150 + k)) << k;
        EXPECT_TRUE(filled(ship_pictures[2][k], kShip, 1 + k)) << k;
    }
    load_damage_pictures("ffh.dat", 2);
    for (int k = 0; k < 33; ++k) EXPECT_TRUE(filled(ship_pictures[2][k], kShip, 200 + k)) << k;

    // The reload restores both ship tables from ships.dat and nothing else.
    std::string changed = fixture(ships_layout(), 1);
    std::fill(changed.begin() + 2 * 33 * kShip, changed.end(), '\x7F');
    dir_.write("ships.dat", changed);
    reload_ship_pictures();
    for (int k = 0; k < 33; ++k) {
        EXPECT_TRUE(filled(ship_pictures[2][k], kShip, 1 + k)) << k;
        EXPECT_TRUE(filled(ship_pictures[1][k], kShip, 34 + k)) << k;
        EXPECT_TRUE(filled(exhaust_pictures[1][k], kFlame1, 67 + k)) << k;
    }
    EXPECT_TRUE(filled(star_picture, kStar, 133));
    EXPECT_EQ(ship_pictures[1][5].bytes.data(), buffer1);
    EXPECT_EQ(ship_pictures[2][5].bytes.data(), buffer2);
}

// A missing or short file stops the program with a message naming it and
// the bytes expected and found, and leaves the tables as they were.
TEST_F(PictureLoading, MissingOrShortFilesFailWithoutTouchingTheTables) {
    dir_.write("ships.dat", fixture(ships_layout(), 1));
    load_pictures();

    struct Case {
        const char* file;
        long size;  // -1: no such file, -2: a FIFO, -3: a directory
        void (*load)();
        const char* message;
    };
    const Case cases[] = {
        {"ships.dat", -1, [] { load_pictures(); },
         "picture file ships.dat: cannot open (No such file or directory), expected 49888 bytes, found 0"},
        {"ships.dat", 49887, [] { load_pictures(); }, "picture file ships.dat: too short, expected 49888 bytes, found 49887"},
        {"ships.dat", 100, [] { reload_ship_pictures(); },
         "picture file ships.dat: too short, expected 17688 bytes, found 100"},
        {"fbh.dat", -1, [] { load_damage_pictures("fbh.dat", 2); },
         "picture file fbh.dat: cannot open (No such file or directory), expected 8844 bytes, found 0"},
        {"tfh.dat", 8843, [] { load_damage_pictures("tfh.dat", 1); },
         "picture file tfh.dat: too short, expected 8844 bytes, found 8843"},
        // Never read as if empty, and a FIFO nobody writes never blocks.
        {"tfh.dat", -2, [] { load_damage_pictures("tfh.dat", 1); },
         "picture file tfh.dat: cannot open (is not a regular file), expected 8844 bytes, found 0"},
        {"ships.dat", -3, [] { load_pictures(); },
         "picture file ships.dat: cannot open (is a directory), expected 49888 bytes, found 0"},
    };
    for (const auto& c : cases) {
        const std::string keep = fixture(ships_layout(), 1);
        dir_.remove(c.file);
        if (c.size >= 0) dir_.write(c.file, std::string(static_cast<std::size_t>(c.size), '\x55'));
        if (c.size == -2) {
            ASSERT_EQ(mkfifo(dir_.file(c.file).c_str(), 0644), 0);
        }
        if (c.size == -3) vt::fs::create_directory(dir_.file(c.file));
        try {
            c.load();
            ADD_FAILURE() << c.message << ": no error";
        } catch (const FatalError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        if (c.size < -1) vt::fs::remove(dir_.file(c.file));
        dir_.write("ships.dat", keep);
        for (int k = 0; k < 33; ++k) {
            EXPECT_TRUE(filled(ship_pictures[2][k], kShip, 1 + k)) << c.message;
            EXPECT_TRUE(filled(ship_pictures[1][k], kShip, 34 + k)) << c.message;
            EXPECT_TRUE(filled(exhaust_pictures[2][k], kFlame2, 100 + k)) << c.message;
        }
    }
}

// At start-up, through the real program: the message on standard error,
// one line, and exit status 1.
TEST(PictureFailures, StartUpWithAMissingOrShortShipsFileEndsWithStatusOne) {
    struct Case {
        long size;
        const char* line;
    };
    const Case cases[] = {
        {-1, ": cannot open (No such file or directory), expected 49888 bytes, found 0\n"},
        {30000, ": too short, expected 49888 bytes, found 30000\n"},
    };
    for (const auto& c : cases) {
        vt::ScratchDir dir;
        dir.remove("ships.dat");
        if (c.size >= 0) dir.write("ships.dat", std::string(static_cast<std::size_t>(c.size), '\0'));
        const vt::RunResult run = vt::run_headless(dir, "key p\nwait\n");
        EXPECT_EQ(run.status, 1) << c.line;
        EXPECT_EQ(run.err, "velmoran: picture file " + dir.file("ships.dat").string() + c.line) << "named as opened";
    }
}

}  // namespace
}  // namespace vm
