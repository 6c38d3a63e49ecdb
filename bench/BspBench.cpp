// Loading a real OpenArena level (Debian's openarena-081-maps): reading the file, the level
// build (face groups, patches at the drawn level and the collision grid, the collision mesh)
// and every lightmap's texels; and flying through it at 640 x 480 with its textures
// (openarena-081-textures) through the render pass; next to Irrlicht 1.8 doing the same with
// the same file in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BspFlyPath.h"
#include "bench/Figures.h"
#include "bench/SceneWindow.h"
#include "engine3d/entity/Motion.h"
#include "engine3d/kinds/BSPModel.h"
#include "engine3d/kinds/Camera.h"
#include "engine3d/loaders/BspLevel.h"
#include "engine3d/loaders/BspLightmaps.h"
#include "engine3d/loaders/BspReader.h"
#include "engine3d/loaders/ModelFiles.h"
#include "engine3d/render/RenderPass.h"
#include "tests/support/Pk3Archive.h"
#ifdef VEXIL_BENCH_IRRLICHT
#include "bench/IrrlichtBspPeer.h"
#endif

namespace {

using namespace vexil::engine3d;
using vexil::bench::kPerItem;
using vexil::bench::secondsPerItem;

constexpr int kFlyFrames = 600;

// The file's bytes read as LoadBSP reads them.
std::vector<uint8_t> fileBytes(const std::string& path) {
    return loaders::readModelFile(path).value_or(std::vector<uint8_t>{});
}

// Every texture the level names (".tga", else ".jpg") out of the archive, beside the level
// where LoadBSP looks for them; how many were found.
int extractTextures(const BspFile& file, vexil::test::Pk3Archive& archive, const std::filesystem::path& folder) {
    int found = 0;
    for (const auto& texture : file.textures)
        for (const char* extension : {".tga", ".jpg"}) {
            const std::string name = texture.name + extension;
            if (archive.extract(name, folder / std::filesystem::path(name).filename())) {
                ++found;
                break;
            }
        }
    return found;
}

// One frame per stop of the path: the camera placed and pointed, RenderWorld, Flip.
void flyThrough(benchmark::State& state, const std::string& path, const std::vector<vexil::bench::FlyStop>& stops) {
    vexil::bench::SceneWindow window(640, 480);
    if (!window.scene) {
        state.SkipWithError("no OpenGL context that can render a scene");
        return;
    }
    auto& textures = window.scene->textures();
    textures.setDirectory(std::filesystem::path(path).parent_path().string() + "/");
    auto level = BspScene::load(fileBytes(path), 0, textures);
    textures.setDirectory("");
    if (!level) {
        state.SkipWithError("the level did not load");
        return;
    }
    level->prepareTextures(window.scene->driver());  // as LoadBSP does
    EntityRegistry live;
    auto world = std::make_unique<World>(live);
    auto& camera = static_cast<Camera&>(world->add(std::make_unique<Camera>(0, 0, 640, 480), nullptr));
    camera.setRange(1, 10000);
    world->add(std::make_unique<BSPModel>(std::move(level)), nullptr);
    const auto enginePoint = [](const std::array<float, 3>& p) { return bspToEngine({p[0], p[1], p[2]}); };
    RenderPass pass;
    const int64_t trianglesBefore = window.scene->driver().trianglesRendered();
    size_t frame = 0;
    for (auto _ : state) {
        const auto& stop = stops[frame++ % stops.size()];
        camera.setPosition(enginePoint(stop.eye));
        pointEntity(camera, enginePoint(stop.target), 0);
        pass.renderWorld(*world, window.scene->driver(), *window.target, 1);
        window.flip();
    }
    const int64_t triangles = window.scene->driver().trianglesRendered() - trianglesBefore;
    world.reset();
    state.counters["fps"] = benchmark::Counter(double(frame), benchmark::Counter::kIsRate);
    state.counters["triangles_per_frame"] = double(triangles) / double(std::max<size_t>(frame, 1));
    state.counters[kPerItem] = secondsPerItem(1);
}

void loadLevel(benchmark::State& state, const std::string& path) {
    const auto gamma = lightmapGamma(0);
    size_t faces = 0;
    for (auto _ : state) {
        auto file = readBsp(fileBytes(path));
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
    vexil::test::Pk3Archive maps(vexil::test::kOpenArenaMaps), textures(vexil::test::kOpenArenaTextures);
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
        const auto file = readBsp(fileBytes(path.string()));
        if (!file) continue;
        std::fprintf(stderr, "%s: %d of %zu textures found\n", name.c_str(),
                     extractTextures(*file, textures, path.parent_path()), file->textures.size());
        static std::vector<std::vector<vexil::bench::FlyStop>> paths;  // live while the benchmarks run
        paths.reserve(2);
        const auto& stops = paths.emplace_back(vexil::bench::bspFlyPath(file->entities, kFlyFrames));
        if (stops.empty()) continue;
        benchmark::RegisterBenchmark(("FlyThrough/Vexil/" + name).c_str(), flyThrough, path.string(), stops)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(kFlyFrames);
#ifdef VEXIL_BENCH_IRRLICHT
        benchmark::RegisterBenchmark(("FlyThrough/Irrlicht/" + name).c_str(), vexil::bench::irrlichtFlyThrough,
                                     path.string(), vexil::test::kOpenArenaTextures.string(), stops)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(kFlyFrames);
        ratios.push_back(
            {"frame time, Vexil / Irrlicht, " + name, "FlyThrough/Vexil/" + name, "FlyThrough/Irrlicht/" + name, 1});
#endif
        // The first frame after the level loaded, in a window and context of its own each time:
        // its textures go up and its shaders are compiled then.
        benchmark::RegisterBenchmark(("FirstFrame/Vexil/" + name).c_str(), flyThrough, path.string(), stops)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(1)
            ->Repetitions(7);
#ifdef VEXIL_BENCH_IRRLICHT
        benchmark::RegisterBenchmark(("FirstFrame/Irrlicht/" + name).c_str(), vexil::bench::irrlichtFlyThrough,
                                     path.string(), vexil::test::kOpenArenaTextures.string(), stops)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(1)
            ->Repetitions(7);
#endif
    }
    return vexil::bench::runBenchmarks(argc, argv, ratios);
}
