// Writes the generated seeds of the 3DS and X fuzzers: the samples of tests/support (every part
// the readers read), X compressed in blocks small enough that later blocks refer back into
// earlier ones, objects nested to the limit, each cut short, and with a count raised past what
// the data holds.
//
//   fuzz_model_seeds 3ds|x DIR
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "tests/fuzz/SeedFile.h"
#include "tests/support/ModelSamples.h"
#include "tests/support/XCompress.h"

using namespace vexil::test;

namespace {

// The file, and the file cut at a third and two thirds; a 3DS file's main chunk then claims
// the length that is left, so the cut falls inside the chunks below it.
bool writeWithCuts(const std::filesystem::path& dir, const std::string& name, const std::vector<uint8_t>& bytes,
                   bool threeDs = false) {
    bool ok = fuzz::writeSeed(dir / name, bytes);
    for (size_t part : {size_t(1), size_t(2)}) {
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + bytes.size() * part / 3);
        if (threeDs) {
            const uint32_t length = uint32_t(cut.size());
            std::memcpy(cut.data() + 2, &length, 4);
        }
        ok &= fuzz::writeSeed(dir / (name + "-cut" + std::to_string(part)), cut);
    }
    return ok;
}

bool threeDsSeeds(const std::filesystem::path& dir) {
    bool ok = writeWithCuts(dir, "sample.3ds", threeDsSample().data, true);
    // The vertex list's count raised to 0xFFFF.
    std::vector<uint8_t> boasting = threeDsSample().data;
    for (size_t i = 0; i + 8 < boasting.size(); ++i)
        if (boasting[i] == 0x10 && boasting[i + 1] == 0x41) {
            boasting[i + 6] = boasting[i + 7] = 0xFF;
            break;
        }
    ok &= fuzz::writeSeed(dir / "sample-boasting.3ds", boasting);
    return ok;
}

bool xSeeds(const std::filesystem::path& dir) {
    const std::vector<uint8_t> text = xTextSample();
    bool ok = writeWithCuts(dir, "sample-text.x", text);
    ok &= writeWithCuts(dir, "sample-tzip.x", compressXFile(text, 128));
    ok &= writeWithCuts(dir, "sample-bin32.x", xBinarySample(false));
    ok &= writeWithCuts(dir, "sample-bin64.x", xBinarySample(true));
    ok &= writeWithCuts(dir, "sample-bzip.x", compressXFile(xBinarySample(false), 64));
    std::string deep = "xof 0302txt 0032\n";
    for (int i = 0; i < 130; ++i) deep += "Frame{";
    ok &= fuzz::writeSeed(dir / "deep.x", std::vector<uint8_t>(deep.begin(), deep.end()));
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string format = argc == 3 ? argv[1] : "";
    if (format != "3ds" && format != "x") {
        std::cerr << "usage: fuzz_model_seeds 3ds|x DIR\n";
        return 2;
    }
    const std::filesystem::path dir = argv[2];
    return (format == "3ds" ? threeDsSeeds(dir) : xSeeds(dir)) ? 0 : 1;
}
