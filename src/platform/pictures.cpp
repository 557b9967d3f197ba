#include "platform/pictures.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

#include "platform/data_files.h"
#include "platform/errors.h"
#include "platform/input_file.h"

namespace vm {

ImageBuffer ship_pictures[3][kPictureDirections];
ImageBuffer exhaust_pictures[3][kPictureDirections];
ImageBuffer star_picture;

namespace {

// A picture file read front to back. Any shortfall ends the program with
// a one-line message naming the file and the bytes expected and found;
// the tables are written only once every picture has been read, so
// nothing is ever drawn from a partly read picture. Only a regular file
// is read (opened without blocking, so a FIFO cannot hold the game).
class PictureReader {
public:
    PictureReader(const std::string& name, long expected) : name_(data_path(name)), expected_(expected) {
        if (const std::string problem = file_.open(name_); !problem.empty()) fail("cannot open", problem.c_str());
    }

    // Reads one picture of `size` bytes, to be stored in `into` by commit().
    void read(ImageBuffer& into, std::size_t size) {
        staged_.emplace_back(size);
        char* at = reinterpret_cast<char*>(staged_.back().data());
        for (std::size_t got = 0; got < size;) {
            const long n = file_.read(at + got, size - got);
            if (n < 0) fail("cannot read", std::strerror(errno));
            if (n == 0) fail("too short", nullptr);
            got += static_cast<std::size_t>(n);
            read_ += n;
        }
        targets_.push_back(&into);
    }

    // Fills the tables: existing buffers of the right size in place.
    void commit() {
        for (std::size_t i = 0; i < targets_.size(); ++i) {
            auto& bytes = targets_[i]->bytes;
            if (bytes.size() == staged_[i].size())
                std::copy(staged_[i].begin(), staged_[i].end(), bytes.begin());
            else
                bytes = std::move(staged_[i]);
        }
    }

private:
    [[noreturn]] void fail(const char* what, const char* reason) {
        std::string message = std::string("picture file ") + name_ + ": " + what;
        if (reason) message += std::string(" (") + reason + ")";
        throw FatalError(message + ", expected " + std::to_string(expected_) + " bytes, found " +
                         std::to_string(read_));
    }

    std::string name_;  // as opened: inside the data folder
    long expected_;
    InputFile file_;
    long read_ = 0;
    std::vector<std::vector<std::uint8_t>> staged_;
    std::vector<ImageBuffer*> targets_;
};

constexpr int kSets = 1 + static_cast<int>(std::size(kDamageSetFiles));
std::uint8_t set_in_use[3] = {kShipSet, kShipSet, kShipSet};
// Each set as last read for each player, so restoring a saved state needs no file.
std::vector<ImageBuffer> kept_sets[3][kSets];

void copy_set(const ImageBuffer* from, ImageBuffer* to) {
    for (int d = 0; d < kPictureDirections; ++d) {
        auto& bytes = to[d].bytes;
        if (bytes.size() == from[d].bytes.size())
            std::copy(from[d].bytes.begin(), from[d].bytes.end(), bytes.begin());
        else
            bytes = from[d].bytes;
    }
}

void keep_set(int player, std::uint8_t set) {
    set_in_use[player] = set;
    if (set == kOtherSet) return;
    auto& kept = kept_sets[player][set];
    kept.resize(kPictureDirections);
    copy_set(ship_pictures[player], kept.data());
}

std::uint8_t set_of_file(const std::string& name) {
    for (std::size_t i = 0; i < std::size(kDamageSetFiles); ++i)
        if (name == kDamageSetFiles[i]) return static_cast<std::uint8_t>(i + 1);
    return kOtherSet;
}

const std::size_t kShipBytes = static_cast<std::size_t>(image_size(0, 0, 21, 21));
const std::size_t kExhaust1Bytes = static_cast<std::size_t>(image_size(94, 94, 124, 124));
const std::size_t kExhaust2Bytes = static_cast<std::size_t>(image_size(95, 95, 123, 123));
const std::size_t kStarBytes = static_cast<std::size_t>(image_size(200, 200, 220, 220));
const long kShipsFileBytes =
    static_cast<long>(kPictureDirections * (2 * kShipBytes + kExhaust1Bytes + kExhaust2Bytes) + kStarBytes);
const long kShipSetBytes = static_cast<long>(kPictureDirections * kShipBytes);
const long kBothShipSetsBytes = 2 * kShipSetBytes;  // all that a reload reads

}  // namespace

void load_pictures() {
    PictureReader file("ships.dat", kShipsFileBytes);
    for (auto& picture : ship_pictures[2]) file.read(picture, kShipBytes);
    for (auto& picture : ship_pictures[1]) file.read(picture, kShipBytes);
    for (auto& picture : exhaust_pictures[1]) file.read(picture, kExhaust1Bytes);
    for (auto& picture : exhaust_pictures[2]) file.read(picture, kExhaust2Bytes);
    file.read(star_picture, kStarBytes);
    file.commit();
    keep_set(1, kShipSet);
    keep_set(2, kShipSet);
}

void reload_ship_pictures() {
    PictureReader file("ships.dat", kBothShipSetsBytes);
    for (auto& picture : ship_pictures[2]) file.read(picture, kShipBytes);
    for (auto& picture : ship_pictures[1]) file.read(picture, kShipBytes);
    file.commit();
    keep_set(1, kShipSet);
    keep_set(2, kShipSet);
}

void load_damage_pictures(const std::string& name, int player) {
    PictureReader file(name.c_str(), kShipSetBytes);
    for (auto& picture : ship_pictures[player]) file.read(picture, kShipBytes);
    file.commit();
    keep_set(player, set_of_file(name));
}

std::uint8_t ship_picture_set(int player) { return set_in_use[player]; }

void use_ship_picture_set(int player, std::uint8_t set) {
    if (set == set_in_use[player] || set == kOtherSet || set >= kSets) return;
    const auto& kept = kept_sets[player][set];
    if (kept.size() != kPictureDirections) return;
    copy_set(kept.data(), ship_pictures[player]);
    set_in_use[player] = set;
}

}  // namespace vm
