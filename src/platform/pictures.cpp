#include "platform/pictures.h"

#include <cstdio>
#include <memory>

#include "platform/errors.h"

namespace vm {

ImageBuffer ship_pictures[3][kPictureDirections];
ImageBuffer exhaust_pictures[3][kPictureDirections];
ImageBuffer star_picture;

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// A picture file read front to back. Any shortfall ends the program with
// a message naming the file and the bytes expected and found, so nothing
// is ever drawn from a partly read picture.
class PictureReader {
public:
    PictureReader(const char* name, long expected) : name_(name), expected_(expected), file_(std::fopen(name, "rb")) {
        if (!file_) throw FatalError(std::string(name) + ": cannot open picture file (expected " +
                                     std::to_string(expected) + " bytes)");
    }

    // Reads one picture of `size` bytes into `into`, sizing it first.
    void read(ImageBuffer& into, std::size_t size) {
        staged_.emplace_back(size);
        if (std::fread(staged_.back().data(), 1, size, file_.get()) != size) fail();
        read_ += static_cast<long>(size);
        targets_.push_back(&into);
    }

    // Only when every picture has been read are the tables written.
    void commit() {
        for (std::size_t i = 0; i < targets_.size(); ++i) {
            auto& bytes = targets_[i]->bytes;
            if (bytes.size() == staged_[i].size())
                std::copy(staged_[i].begin(), staged_[i].end(), bytes.begin());  // in place
            else
                bytes = std::move(staged_[i]);
        }
    }

private:
    [[noreturn]] void fail() {
        long found = read_;
        std::fseek(file_.get(), 0, SEEK_END);
        const long size = std::ftell(file_.get());
        if (size >= 0) found = size;
        throw FatalError(std::string(name_) + ": picture file too short (expected " + std::to_string(expected_) +
                         " bytes, found " + std::to_string(found) + ")");
    }

    const char* name_;
    long expected_;
    File file_;
    long read_ = 0;
    std::vector<std::vector<std::uint8_t>> staged_;
    std::vector<ImageBuffer*> targets_;
};

const std::size_t kShipBytes = static_cast<std::size_t>(image_size(0, 0, 21, 21));
const std::size_t kExhaust1Bytes = static_cast<std::size_t>(image_size(94, 94, 124, 124));
const std::size_t kExhaust2Bytes = static_cast<std::size_t>(image_size(95, 95, 123, 123));
const std::size_t kStarBytes = static_cast<std::size_t>(image_size(200, 200, 220, 220));
const long kShipsFileBytes =
    static_cast<long>(kPictureDirections * (2 * kShipBytes + kExhaust1Bytes + kExhaust2Bytes) + kStarBytes);
const long kShipSetBytes = static_cast<long>(kPictureDirections * kShipBytes);

}  // namespace

void load_pictures() {
    PictureReader file("ships.dat", kShipsFileBytes);
    for (auto& picture : ship_pictures[2]) file.read(picture, kShipBytes);
    for (auto& picture : ship_pictures[1]) file.read(picture, kShipBytes);
    for (auto& picture : exhaust_pictures[1]) file.read(picture, kExhaust1Bytes);
    for (auto& picture : exhaust_pictures[2]) file.read(picture, kExhaust2Bytes);
    file.read(star_picture, kStarBytes);
    file.commit();
}

void reload_ship_pictures() {
    PictureReader file("ships.dat", kShipsFileBytes);
    for (auto& picture : ship_pictures[2]) file.read(picture, kShipBytes);
    for (auto& picture : ship_pictures[1]) file.read(picture, kShipBytes);
    file.commit();
}

void load_damage_pictures(const std::string& name, int player) {
    PictureReader file(name.c_str(), kShipSetBytes);
    for (auto& picture : ship_pictures[player]) file.read(picture, kShipBytes);
    file.commit();
}

}  // namespace vm
