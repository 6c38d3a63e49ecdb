// Writes the seeds of the MD2 and level fuzzers into two directories: small made files of each
// format with variants, and (for MD2) every real file given on the command line cut to its
// first two frames.
//
//   fuzz_md2_bsp_seeds MD2_DIR BSP_DIR [REAL.md2 ...]
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "engine3d/loaders/Md2Reader.h"
#include "tests/fuzz/SeedFile.h"
#include "tests/support/BspSamples.h"
#include "tests/support/BspWriter.h"
#include "tests/support/Md2Writer.h"

using namespace vexil;
using engine3d::Md2File;

namespace {

// Three vertices and two triangles whose indexes all stay below three, so the seeds made here
// differ only in their frames.
Md2File smallMd2(int frames) {
    Md2File m;
    m.skinWidth = 64, m.skinHeight = 32;
    m.vertexCount = 3;
    m.skins = {"models/skin.pcx"};
    m.texCoords = {{0, 0}, {32, 16}, {64, 32}};
    m.triangles = {{{0, 1, 2}, {0, 1, 2}}, {{2, 1, 0}, {1, 1, 0}}};
    // The frame number goes into the name, the second vector and one vertex byte, so frames
    // differ: frame 2 is run2, with 2 in both places.
    for (int f = 0; f < frames; ++f)
        m.frames.push_back({{1, 2, 0.5f},
                            {-8, 0, float(f)},
                            "run" + std::to_string(f),
                            {{{1, 2, 3}, 0}, {{uint8_t(f), 40, 9}, 161}, {{255, 0, 128}, 80}}});
    return m;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: fuzz_md2_bsp_seeds MD2_DIR BSP_DIR [REAL.md2 ...]\n";
        return 2;
    }
    const std::filesystem::path md2Dir = argv[1], bspDir = argv[2];
    std::filesystem::create_directories(md2Dir);
    std::filesystem::create_directories(bspDir);
    // This chain stops at the first failed write; later writes stand before && ok, so they run
    // even after a failure.
    bool ok = fuzz::writeSeed(md2Dir / "small", test::writeMd2(smallMd2(3))) &&
              fuzz::writeSeed(md2Dir / "one_frame", test::writeMd2(smallMd2(1))) &&
              fuzz::writeSeed(md2Dir / "no_frames", test::writeMd2(smallMd2(0)));
    for (int i = 3; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        auto real = engine3d::readMd2(bytes);
        // One rejected model ends the run before any level seed is written.
        if (!real) {
            std::cerr << argv[i] << ": not an MD2 file\n";
            return 1;
        }
        // The minimum keeps resize from adding blank frames to a file with fewer than two.
        real->frames.resize(std::min<size_t>(real->frames.size(), 2));
        ok = fuzz::writeSeed(md2Dir / std::filesystem::path(argv[i]).stem(), test::writeMd2(*real)) && ok;
    }

    auto level = test::smallLevel();
    ok = fuzz::writeSeed(bspDir / "small", test::writeBsp(level)) && ok;
    level.visibility = {};
    level.lightmaps.clear();
    // With the lightmaps gone, an old index would point past the empty list, so each face takes
    // -1.
    for (auto& face : level.faces) face.lightmap = -1;
    ok = fuzz::writeSeed(bspDir / "no_rows_no_lightmaps", test::writeBsp(level)) && ok;
    // Starts again from the full sample, as the level above has lost its visibility and lightmaps.
    level = test::smallLevel();
    // A 3 by 3 patch uses 9 control points, so 14 vertices leave 5 spare; starting at 16, they
    // cover 16 to 29.
    level.faces[test::bsp::kPatch].patchSize = {3, 3};
    level.faces[test::bsp::kPatch].vertexCount = 14;
    level.faces[test::bsp::kPatch].firstVertex = 16;
    ok = fuzz::writeSeed(bspDir / "patch_spare_vertices", test::writeBsp(level)) && ok;
    return ok ? 0 : 1;
}
