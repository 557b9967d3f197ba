#pragma once
// The picture files and the picture tables they fill.
#include <cstdint>
#include <string>

#include "platform/graphics.h"

namespace vm {

inline constexpr int kPictureDirections = 33;

extern ImageBuffer ship_pictures[3][kPictureDirections];     // [player][dir], 22 x 22
extern ImageBuffer exhaust_pictures[3][kPictureDirections];  // 31 x 31 (1), 29 x 29 (2)
extern ImageBuffer star_picture;                             // 21 x 21

// Every table from ships.dat, in file order; buffers allocated once.
void load_pictures();
// Both ship tables again from ships.dat, into the existing buffers.
void reload_ship_pictures();
// A damaged set of 33 ship pictures into one player's table.
void load_damage_pictures(const std::string& file, int player);

// Which set a player's ship table holds: kShipSet (ships.dat), the damaged
// set of one of kDamageSetFiles (1 to 4), or kOtherSet (any other file).
inline constexpr std::uint8_t kShipSet = 0, kOtherSet = 255;
inline constexpr const char* kDamageSetFiles[] = {"tbh.dat", "fbh.dat", "tfh.dat", "ffh.dat"};
std::uint8_t ship_picture_set(int player);
// Puts a set back into a player's table from what was read when the set
// was last loaded for that player (no file is read; nothing happens for a
// set never loaded, or kOtherSet).
void use_ship_picture_set(int player, std::uint8_t set);

}  // namespace vm
