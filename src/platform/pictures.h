#pragma once
// The picture files and the picture tables they fill.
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

}  // namespace vm
