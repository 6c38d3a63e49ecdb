// Writes the model files the program tests load into a folder: the sample model with its two
// textures (under other letter cases than the model names them), the sample cut short by one
// byte, a grid, and a 3DS and an X sample, each also cut short (the X sample in half: its
// last byte is a line end); a small level whose faces name lightmaps kept outside the file; a
// 3DS chain of 100,000 dummy nodes and a 3DS file of 60,000 objects, each with its node.
//
//   make_model_files DIR
#include <filesystem>
#include <fstream>
#include <iostream>

#include "tests/support/BspSamples.h"
#include "tests/support/BspWriter.h"
#include "tests/support/HierarchySamples.h"
#include "tests/support/ModelSamples.h"
#include "tests/support/V3dSamples.h"

namespace {

bool save(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

// An uncompressed 24-bit targa of one colour.
std::vector<uint8_t> cut(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end() - 1}; }

std::vector<uint8_t> targa(int side, uint32_t rgb) {
    std::vector<uint8_t> bytes(18, 0);
    bytes[2] = 2;
    bytes[12] = uint8_t(side);
    bytes[14] = uint8_t(side);
    bytes[16] = 24;
    for (int i = 0; i < side * side; ++i) {
        bytes.push_back(uint8_t(rgb));
        bytes.push_back(uint8_t(rgb >> 8));
        bytes.push_back(uint8_t(rgb >> 16));
    }
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_model_files DIR\n";
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    const auto sample = vexil::test::writeV3d(vexil::test::sampleV3d());
    const auto threeDs = vexil::test::threeDsSample().data;
    const auto x = vexil::test::xTextSample();
    const bool ok =
        save(dir / "Sample.V3D", sample) && save(dir / "cut.v3d", cut(sample)) && save(dir / "Sample.3DS", threeDs) &&
        save(dir / "cut.3ds", cut(threeDs)) && save(dir / "sample.x", x) &&
        save(dir / "cut.x", std::vector<uint8_t>(x.begin(), x.begin() + long(x.size() / 2))) &&
        save(dir / "grid.v3d", vexil::test::writeV3d(vexil::test::gridV3d(4))) &&
        save(dir / "WALL.tga", targa(2, 0x808080)) && save(dir / "Detail.TGA", targa(4, 0x00FF00)) &&
        save(dir / "outside_lightmaps.bsp", vexil::test::writeBsp(vexil::test::levelWithLightmapsOutside())) &&
        save(dir / "chain.3ds", vexil::test::threeDsChain(100000)) &&
        save(dir / "objects.3ds", vexil::test::threeDsObjects(60000));
    if (!ok) std::cerr << "cannot write the model files into " << dir << "\n";
    return ok ? 0 : 1;
}
