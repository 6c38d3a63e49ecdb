// Reading the 3DS and X files of Debian's assimp-testmodels from memory: our readers alone, our
// full load (reader and builder: the entities, surfaces and key sets LoadAnimMesh gets), next
// to assimp's import of the same bytes (no post-processing) where libassimp is found. Per item:
// one file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/Figures.h"
#include "engine3d/loaders/LoaderMatrices.h"
#include "engine3d/loaders/ThreeDsLoader.h"
#include "engine3d/loaders/ThreeDsReader.h"
#include "engine3d/loaders/XLoader.h"
#include "engine3d/loaders/XReader.h"
#include "tests/support/ModelTextureNames.h"
#include "tests/unit/TextureTestSupport.h"

#ifdef VEXIL_BENCH_ASSIMP
#include <assimp/scene.h>
#include <assimp/Importer.hpp>
#endif

namespace {

using vexil::bench::kPerItem;
using vexil::bench::secondsPerItem;

// The names below are relative to this directory; main leaves out those that do not exist.
const std::filesystem::path models = "/usr/share/assimp/models";

const char* const files[] = {
    "3DS/fels.3ds",
    "3DS/test1.3ds",
    "3DS/testFormatDetection",
    "3DS/RotatingCube.3DS",
    "X/test_cube_text.x",
    "X/test_cube_binary.x",
    "X/test_cube_compressed.x",
    "X/kwxport_test_cubewithvcolors.x",
    "X/fromtruespace_bin32.x",
    "X/anim_test.x",
    "X/BCN_Epileptic.X",
    "X/Testwuson.X",
};

// Stream buffer iterators take the bytes as they are, whitespace included. A file that cannot be
// opened gives an empty vector.
std::vector<uint8_t> fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Goes by the directory, not the extension: 3DS/testFormatDetection has none, and the X files end
// in both .x and .X.
bool isX(const std::string& file) { return file.starts_with("X/"); }

// The bytes are in memory before the loop, so the time covers parsing and freeing the result,
// without the disk.
void ours(benchmark::State& state, const std::string& file) {
    const std::vector<uint8_t> bytes = fileBytes(models / file);
    for (auto _ : state) {
        // The two readers return different types, so each result is reduced to whether it
        // succeeded.
        bool ok = isX(file) ? bool(vexil::engine3d::readX(bytes)) : bool(vexil::engine3d::readThreeDs(bytes));
        if (!ok) state.SkipWithError("the file did not read");
        benchmark::ClobberMemory();
    }
    state.counters[kPerItem] = secondsPerItem(1);
}

// Reads and builds as the loader table does for LoadAnimMesh, with the extension's default
// loader matrix. Texture names are cleared before building: assimp's import loads no texture
// either, and a texture's cost is the image decoder's, not the builder's.
void load(benchmark::State& state, const std::string& file) {
    using namespace vexil;
    const std::vector<uint8_t> bytes = fileBytes(models / file);
    graphics::texture::test::TestCanvasStore canvases;
    graphics::texture::TextureLibrary textures(canvases, graphics::texture::test::testDevice());
    engine3d::loaders::LoaderMatrices matrices;
    // Looked up once, outside the timed loop, because the matrix depends only on the format.
    const engine3d::Transform matrix = matrices.lookup(isX(file) ? "x" : "3ds");
    const int hints = engine3d::loaders::kLoadAnimated;
    for (auto _ : state) {
        // Declared inside the loop, so destroying the finished model counts towards the
        // iteration's time.
        std::unique_ptr<engine3d::MeshModel> model;
        if (isX(file)) {
            // If reading fails the model stays null, and the check after both branches reports it
            // just like a failed build.
            if (auto contents = engine3d::readX(bytes)) {
                test::clearTextureNames(*contents.value);
                model = engine3d::loaders::buildX(*contents.value, matrix, hints, textures);
            }
        } else if (auto contents = engine3d::readThreeDs(bytes)) {
            // Needed in every iteration, since each read produces fresh contents with their names
            // filled in.
            test::clearTextureNames(*contents.value);
            model = engine3d::loaders::buildThreeDs(*contents.value, matrix, hints, textures);
        }
        if (!model) state.SkipWithError("the file did not load");
        benchmark::DoNotOptimize(model.get());
    }
    state.counters[kPerItem] = secondsPerItem(1);
}

#ifdef VEXIL_BENCH_ASSIMP
void assimp(benchmark::State& state, const std::string& file) {
    const std::vector<uint8_t> bytes = fileBytes(models / file);
    // Bytes in memory carry no file name, so the hint tells assimp which format to try.
    const std::string hint = isX(file) ? "x" : "3ds";
    for (auto _ : state) {
        // The importer owns the scene it returns. A new one in each iteration frees that scene
        // within the timed loop, as the other two benchmarks do with their results.
        Assimp::Importer importer;
        if (!importer.ReadFileFromMemory(bytes.data(), bytes.size(), 0, hint.c_str()))
            state.SkipWithError("assimp did not import the file");
        benchmark::ClobberMemory();
    }
    state.counters[kPerItem] = secondsPerItem(1);
}
#endif

}  // namespace

// Registers up to three benchmarks per file under one common prefix, such as
// ModelRead/3DS/fels.3ds/Vexil, and then runs them.
int main(int argc, char** argv) {
    std::vector<vexil::bench::Ratio> ratios;
    for (const char* file : files) {
        // A file that is not installed gets neither benchmarks nor ratios, so the rest still run.
        if (!std::filesystem::exists(models / file)) continue;
        const std::string name = std::string("ModelRead/") + file;
        benchmark::RegisterBenchmark((name + "/Vexil").c_str(), ours, std::string(file))->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((name + "/VexilLoad").c_str(), load, std::string(file))
            ->Unit(benchmark::kMillisecond);
#ifdef VEXIL_BENCH_ASSIMP
        benchmark::RegisterBenchmark((name + "/Assimp").c_str(), assimp, std::string(file))
            ->Unit(benchmark::kMillisecond);
        const std::string label = std::filesystem::path(file).filename().string();
        // Reading alone and the full load are both set against the same assimp import. Without
        // assimp the list stays empty and only the times are reported.
        ratios.push_back({label + " read", name + "/Vexil", name + "/Assimp", 1.0});
        ratios.push_back({label + " load", name + "/VexilLoad", name + "/Assimp", 1.0});
#endif
    }
    return vexil::bench::runBenchmarks(argc, argv, ratios);
}
