// Writes the fuzzing seeds into a directory: hand-made images with symbols and fix-ups, each
// module file given on the command line, and the first image wrapped in a PE resource and in
// a packed trailer.
//
//   fuzz_seed_corpus tests/fuzz/corpus build/tests/programs/linking.vxm
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "host/ImageSource.h"
#include "host/ModuleImage.h"
#include "tests/fuzz/SeedFile.h"
#include "tests/support/TestPe.h"

using namespace vexil;

namespace {

// call __vxAbs; call _later; mov eax, [_table + 4]; ret; _later: ret; _table: 2 cells
ModuleImage linkingImage() {
    ModuleImage image;
    image.code = {0xE8, 0xFC, 0xFF, 0xFF, 0xFF, 0xE8, 0xFC, 0xFF, 0xFF, 0xFF, 0xA1, 4, 0,
                  0,    0,    0xC3, 0xC3, 1,    0,    0,    0,    2,    0,    0,    0};
    image.symbols = {{"__MAIN", 0}, {"_later", 16}, {"_table", 17}};
    image.relativeFixups = {{"__vxAbs", 1}, {"_later", 6}};
    image.absoluteFixups = {{"_table", 11}};
    return image;
}

ModuleImage unresolvedImage() {
    ModuleImage image;
    image.code = {0xE8, 0, 0, 0, 0, 0xC3};
    image.symbols = {{"__MAIN", 0}};
    image.relativeFixups = {{"_nowhere", 1}};
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: fuzz_seed_corpus DIR [MODULE...]\n";
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);

    const std::vector<uint8_t> linking = serializeModuleImage(linkingImage());
    bool ok = fuzz::writeSeed(dir / "image_linking", linking) &&
              fuzz::writeSeed(dir / "image_unresolved", serializeModuleImage(unresolvedImage())) &&
              fuzz::writeSeed(dir / "image_empty", serializeModuleImage(ModuleImage{}));
    for (int i = 2; i < argc; ++i) {
        auto module = readWholeFile(argv[i]);
        if (!module) {
            std::cerr << "cannot read " << argv[i] << "\n";
            return 1;
        }
        ok = ok && fuzz::writeSeed(dir / ("module_" + std::filesystem::path(argv[i]).stem().string()), *module);
    }

    const std::string resource(linking.begin(), linking.end());
    ok = ok && fuzz::writeSeed(dir / "pe_rcdata_1111", test::buildPe({{kModuleResourceId, resource}}).bytes) &&
         fuzz::writeSeed(dir / "pe32plus_rcdata_1111", test::buildPe({{kModuleResourceId, resource}}, true).bytes);
    const std::vector<uint8_t> stub = {'M', 'Z', 0, 0, 'r', 'u', 'n', 't', 'i', 'm', 'e'};
    ok = ok && fuzz::writeSeed(dir / "packed", packModule(stub, linking));
    return ok ? 0 : 1;
}
