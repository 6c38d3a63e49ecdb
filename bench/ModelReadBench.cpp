// Reading the 3DS and X files of Debian's assimp-testmodels from memory: our readers, next to
// assimp's import of the same bytes (no post-processing) where libassimp is found. Per item:
// one file read.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/Figures.h"
#include "engine3d/loaders/ThreeDsReader.h"
#include "engine3d/loaders/XReader.h"

#ifdef VEXIL_BENCH_ASSIMP
#include <assimp/scene.h>
#include <assimp/Importer.hpp>
#endif

namespace {

using vexil::bench::kPerItem;
using vexil::bench::secondsPerItem;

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

std::vector<uint8_t> fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

bool isX(const std::string& file) { return file.starts_with("X/"); }

void ours(benchmark::State& state, const std::string& file) {
    const std::vector<uint8_t> bytes = fileBytes(models / file);
    for (auto _ : state) {
        bool ok = isX(file) ? bool(vexil::engine3d::readX(bytes)) : bool(vexil::engine3d::readThreeDs(bytes));
        if (!ok) state.SkipWithError("the file did not read");
        benchmark::ClobberMemory();
    }
    state.counters[kPerItem] = secondsPerItem(1);
}

#ifdef VEXIL_BENCH_ASSIMP
void assimp(benchmark::State& state, const std::string& file) {
    const std::vector<uint8_t> bytes = fileBytes(models / file);
    const std::string hint = isX(file) ? "x" : "3ds";
    for (auto _ : state) {
        Assimp::Importer importer;
        if (!importer.ReadFileFromMemory(bytes.data(), bytes.size(), 0, hint.c_str()))
            state.SkipWithError("assimp did not import the file");
        benchmark::ClobberMemory();
    }
    state.counters[kPerItem] = secondsPerItem(1);
}
#endif

}  // namespace

int main(int argc, char** argv) {
    std::vector<vexil::bench::Ratio> ratios;
    for (const char* file : files) {
        if (!std::filesystem::exists(models / file)) continue;
        const std::string name = std::string("ModelRead/") + file;
        benchmark::RegisterBenchmark((name + "/Vexil").c_str(), ours, std::string(file))->Unit(benchmark::kMillisecond);
#ifdef VEXIL_BENCH_ASSIMP
        benchmark::RegisterBenchmark((name + "/Assimp").c_str(), assimp, std::string(file))
            ->Unit(benchmark::kMillisecond);
        ratios.push_back({std::filesystem::path(file).filename().string(), name + "/Vexil", name + "/Assimp", 1.0});
#endif
    }
    return vexil::bench::runBenchmarks(argc, argv, ratios);
}
