// Writes the generated seeds of the image file fuzzer into a directory: a small file of every
// format the loader reads, each cut short at three places and with each of its first 16-bit
// fields set to 0xFFFF, some declaring a large size over the data they have, and the hostile shapes that once crashed
// or hung FreeImage's readers. Files of formats known only by their extension get the size that the fuzzer decodes
// under that extension, padded with zeros.
//
//   fuzz_image_seeds DIR
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "tests/fuzz/FuzzImageNames.h"
#include "tests/fuzz/SeedFile.h"
#include "tests/support/ImageSamples.h"

using namespace vexil::test;

namespace {

constexpr size_t kFlippedFields = 16;

// The fuzzer's name for a sample's format when only its extension names it, else "".
std::string extensionName(const std::string& sample) {
    const std::string extension = std::filesystem::path(sample).extension().string();
    for (const char* name : fuzz::kImageNames) {
        if (*name && std::filesystem::path(name).extension() == extension) return name;
    }
    return "";
}

bool write(const std::filesystem::path& path, std::vector<uint8_t> bytes, const std::string& name) {
    if (!name.empty()) bytes.resize(fuzz::sizeForImageName(bytes.size(), name), 0);
    return fuzz::writeSeed(path, bytes);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: fuzz_image_seeds DIR\n";
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    bool ok = true;
    for (const ImageSample& sample : imageSamples()) {
        const std::string name = extensionName(sample.name);
        const std::vector<uint8_t>& bytes = sample.bytes;
        ok = ok && write(dir / sample.name, bytes, name);
        for (size_t size : {bytes.size() / 3, bytes.size() * 2 / 3, bytes.size() - 1}) {
            ok = ok && write(dir / (sample.name + ".cut" + std::to_string(size)), hostile::cutShort(bytes, size), name);
        }
        if (auto large = hostile::declaringLargeSize(sample); !large.empty()) {
            ok = ok && write(dir / (sample.name + ".large"), large, name);
        }
        for (size_t offset = 0; offset + 1 < bytes.size() && offset < 2 * kFlippedFields; offset += 2) {
            std::vector<uint8_t> flipped = bytes;
            flipped[offset] = flipped[offset + 1] = 0xFF;
            ok = ok && write(dir / (sample.name + ".ffff" + std::to_string(offset)), flipped, name);
        }
    }
    ok = ok && write(dir / "hostile-hdr-negative-height.hdr", hostile::hdrNegativeHeight(), "") &&
         write(dir / "hostile-ico-64-bits.ico", hostile::icoWithDepth(64), "") &&
         write(dir / "hostile-psd-depth-64.psd", hostile::psd(64, 0), "") &&
         write(dir / "hostile-psd-rle-holding-raw.psd", hostile::psd(16, 1), "") &&
         write(dir / "hostile-cut-more-rows.cut", hostile::cutWithMoreRows(), "input.cut") &&
         write(dir / "hostile-ras-colour-map-over-24-bits.ras", hostile::rasWithColourMap(), "");
    return ok ? 0 : 1;
}
