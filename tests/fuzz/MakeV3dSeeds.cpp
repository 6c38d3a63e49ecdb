// Writes the seeds of the native model fuzzer into a directory: the sample model, a small grid,
// the sample with each chunk's length made one larger and one smaller, and with unknown chunks.
//
//   fuzz_v3d_seeds DIR
#include <cctype>
#include <filesystem>
#include <iostream>
#include <string>

#include "tests/fuzz/SeedFile.h"
#include "tests/support/V3dSamples.h"

using namespace vexil::test;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: fuzz_v3d_seeds DIR\n";
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    const auto sample = writeV3d(sampleV3d());
    bool ok = fuzz::writeSeed(dir / "sample.v3d", sample) && fuzz::writeSeed(dir / "grid.v3d", writeV3d(gridV3d(6)));

    // Every chunk header of the sample: a length one byte off either way.
    int variant = 0;
    for (size_t at = 0; at + 8 <= sample.size(); ++at) {
        const bool tag = std::isupper(sample[at]) && std::isupper(sample[at + 1]) && std::isalnum(sample[at + 2]) &&
                         std::isupper(sample[at + 3]);
        if (!tag) continue;
        const uint32_t length =
            sample[at + 4] | sample[at + 5] << 8 | sample[at + 6] << 16 | uint32_t(sample[at + 7]) << 24;
        for (int64_t delta : {-1, 1}) {
            V3dWriter out;
            out.bytes = sample;
            out.patch(at + 4, uint32_t(int64_t(length) + delta));
            ok = fuzz::writeSeed(dir / ("length-" + std::to_string(variant++) + ".v3d"), out.bytes) && ok;
        }
    }

    V3dWriter odd;
    odd.begin("VX3D").putInt(1).begin("ZZZZ").putInt(5).end();
    odd.begin("NODE").nodeFields("root").begin("MESH").putInt(-1);
    odd.begin("VRTS").putInt(3).putInt(3).putInt(3);
    for (int i = 0; i < 3; ++i) odd.putFloats({float(i), 0, 0, 0, 1, 0, 1, 1, 1, 1, 0, 0, 0, 1, 1, 1, 2, 2, 2});
    odd.end().begin("TRIS").putInt(-1).putInt(0).putInt(1).putInt(2).end().end();
    odd.begin("NODE").nodeFields("bone").begin("BONE").putInt(0).putFloat(0.5f).end();
    odd.begin("KEYS").putInt(7).putInt(0).putFloats({0, 0, 0, 1, 1, 1, 1, 0, 0, 0}).end();
    odd.begin("ANIM").putInt(0).putInt(3).putFloat(1).end().end().end().end();
    ok = fuzz::writeSeed(dir / "odd.v3d", odd.bytes) && ok;
    return ok ? 0 : 1;
}
