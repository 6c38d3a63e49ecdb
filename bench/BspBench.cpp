// Loading a real OpenArena level (Debian's openarena-081-maps): reading the file, the level
// build (face groups, patches at the drawn level and the collision grid, the collision mesh)
// and every lightmap's texels; next to Irrlicht 1.8 loading the same file in the same run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/Figures.h"
#include "engine3d/loaders/BspLevel.h"
#include "engine3d/loaders/BspLightmaps.h"
#include "engine3d/loaders/BspReader.h"
#include "tests/support/Pk3Archive.h"
#ifdef VEXIL_BENCH_IRRLICHT
#include "bench/IrrlichtBspPeer.h"
#endif

namespace {

using namespace vexil::engine3d;
using vexil::bench::kPerItem;
using vexil::bench::secondsPerItem;

void loadLevel(benchmark::State& state, const std::string& path) {
    const auto gamma = lightmapGamma(0);
    size_t faces = 0;
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary | std::ios::ate);
        std::vector<uint8_t> bytes(size_t(in.tellg()));
        in.seekg(0).read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
        auto file = readBsp(bytes);
        if (!file) {
            state.SkipWithError("the level did not read");
            break;
        }
        auto level = buildBspLevel(*file);
        for (size_t i = 0; i < file->lightmapCount(); ++i) benchmark::DoNotOptimize(lightmapTexels(*file, i, gamma));
        faces = level.records.size();
        benchmark::DoNotOptimize(level);
    }
    state.counters["drawn_faces"] = double(faces);
    state.counters[kPerItem] = secondsPerItem(1);
}

}  // namespace

int main(int argc, char** argv) {
    // The largest map of the package and a small one, extracted beside the benchmark.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "vexil_bsp_bench";
    vexil::test::Pk3Archive maps(vexil::test::kOpenArenaMaps);
    std::vector<vexil::bench::Ratio> ratios;
    for (const std::string name : {"ctf_inyard", "ps37ctf"}) {
        const auto path = folder / "maps" / (name + ".bsp");
        if (!maps.extract("maps/" + name + ".bsp", path)) {
            std::fprintf(stderr, "openarena-081-maps is not installed: no level to load\n");
            return 1;
        }
        benchmark::RegisterBenchmark(("LoadLevel/Vexil/" + name).c_str(), loadLevel, path.string())
            ->Unit(benchmark::kMillisecond);
#ifdef VEXIL_BENCH_IRRLICHT
        benchmark::RegisterBenchmark(("LoadLevel/Irrlicht/" + name).c_str(), vexil::bench::irrlichtLoadLevel,
                                     path.string())
            ->Unit(benchmark::kMillisecond);
        ratios.push_back(
            {"level load, Vexil / Irrlicht, " + name, "LoadLevel/Vexil/" + name, "LoadLevel/Irrlicht/" + name, 1});
#endif
    }
    return vexil::bench::runBenchmarks(argc, argv, ratios);
}
