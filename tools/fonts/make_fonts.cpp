// Writes our .FON font files from free fonts in Debian's packages:
//
//   VMSTROKE.FON  Velmoran Stroke, vector: Hershey's bold Times Roman
//   VMSANS.FON    Velmoran Sans, raster 15 and 28 high: DejaVu Sans Bold
//   VMMONO.FON    Velmoran Mono, raster 28 x 16 fixed: DejaVu Sans Mono Bold
//   VMSMALL.FON   Velmoran Small, raster 8 x 5 fixed: the misc-fixed 5x8 font
//
//   make_fonts OUTPUT_DIR HERSHEY.jhf SANS_BOLD.ttf MONO_BOLD.ttf FIXED_5x8.pcf.gz
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>
#include <vector>

#include "bitmap_font.h"
#include "hershey_font.h"
#include "platform/fon_write.h"

namespace {

constexpr const char* kBitstream = "Copyright (c) 2003 by Bitstream, Inc. All Rights Reserved.";

void save(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

vm::FontDesign named(vm::FontDesign design, const std::string& face, const std::string& copyright) {
    design.face = face;
    design.copyright = copyright;
    return design;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: make_fonts OUTPUT_DIR HERSHEY.jhf SANS_BOLD.ttf MONO_BOLD.ttf FIXED_5x8.pcf.gz\n");
        return 2;
    }
    const std::string out = argv[1];
    try {
        // Strokes in a 100-unit cell traced with a pen wide enough for the
        // 100-pixel title to fill in solid; so many strokes need the 3.0
        // format's long offsets.
        vm::FontDesign stroke = named(vm::hershey_design(argv[2], 100, vm::solid_pen()), "Velmoran Stroke",
                                      "Hershey Fonts by A. V. Hershey (NBS); format by James Hurt");
        stroke.version = 0x300;
        save(out + "/VMSTROKE.FON",
             vm::write_fon({vm::write_fnt(stroke)}, "VMSTROKE", "FONTRES 100,96,96 : Velmoran Stroke (vector)"));

        std::vector<std::vector<std::uint8_t>> sans;
        for (int height : {15, 28})
            sans.push_back(vm::write_fnt(named(vm::bitmap_design({argv[3], height, 0, false}), "Velmoran Sans", kBitstream)));
        save(out + "/VMSANS.FON", vm::write_fon(sans, "VMSANS", "FONTRES 100,96,96 : Velmoran Sans 15, 28"));

        const vm::FontDesign mono = named(vm::bitmap_design({argv[4], 28, 16, false}), "Velmoran Mono", kBitstream);
        save(out + "/VMMONO.FON", vm::write_fon({vm::write_fnt(mono)}, "VMMONO", "FONTRES 100,96,96 : Velmoran Mono 28"));

        const vm::FontDesign small =
            named(vm::bitmap_design({argv[5], 8, 5, true}), "Velmoran Small", "Public domain font: misc-fixed 5x8");
        save(out + "/VMSMALL.FON", vm::write_fon({vm::write_fnt(small)}, "VMSMALL", "FONTRES 100,96,96 : Velmoran Small 8"));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_fonts: %s\n", error.what());
        return 1;
    }
    return 0;
}
