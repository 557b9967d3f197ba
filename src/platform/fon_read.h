#pragma once
// Reads the fonts of a .FON file: an NE executable (MZ stub, NE header,
// resource table) whose FONT resources are FNT fonts, version 2.0 or 3.0,
// raster or vector. Every offset and count is checked against the file;
// nothing outside it is ever read.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/fon_face.h"

namespace vm {

struct FonFile {
    std::vector<FontFace> faces;
    std::string error;  // one line; empty when the file was read
};

// `file` only names the faces' origin. A broken file gives no faces and
// says why; a file with no FONT resource is broken too.
FonFile read_fon(const std::uint8_t* data, std::size_t size, const std::string& file);

// One FNT font on its own (the bytes of one FONT resource).
FonFile read_fnt(const std::uint8_t* data, std::size_t size, const std::string& file);

}  // namespace vm
