// A 512 x 512 terrain at detail 4000 (rolling hills with fine noise, scaled to 2048 x 200 x 2048
// world units) seen by a camera circling over it: the split and vertex output of one view (ms
// per frame, no GL), and RenderWorld of it at 640 x 480 with each frame flipped (frames per
// second; on the window's GL context, llvmpipe headless, or under xvfb-run).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>

#include "bench/SceneWindow.h"
#include "engine3d/render/RenderPass.h"
#include "engine3d/terrain/Terrain.h"
#include "engine3d/terrain/TerrainSplit.h"

namespace {

using namespace vexil;
using namespace vexil::engine3d;

constexpr int kSize = 512, kDetail = 4000, kWidth = 640, kHeight = 480;

void shapeHills(Terrain& terrain) {
    std::mt19937 random(11);
    terrain::HeightField& field = terrain.field();
    for (int z = 0; z < kSize; ++z) {
        for (int x = 0; x < kSize; ++x) {
            const float hills =
                0.5f + 0.3f * std::sin(x * 0.031f) * std::cos(z * 0.027f) + 0.1f * std::sin((x + 2 * z) * 0.11f);
            field.setByte(x, z, uint8_t(std::clamp(hills * 255 + float(random() % 9) - 4, 0.0f, 255.0f)));
        }
    }
    terrain.setDetail(kDetail, false);
    terrain.setScale({4, 200, 4});
}

// The camera at frame n: circling the middle at 300 units, 150 up, looking ahead and down.
void placeCamera(Entity& camera, int64_t frame) {
    const float angle = float(frame % 360) * 3.14159265f / 180;
    camera.setPosition({1024 + 300 * std::cos(angle), 250, 1024 + 300 * std::sin(angle)});
    camera.setRotation(Quat::fromAngles(0.35f, angle + 1.5708f, 0));
}

void TerrainSplitAndOutput(benchmark::State& state) {
    EntityRegistry live;
    World world(live);
    auto& terrain = static_cast<Terrain&>(world.add(std::make_unique<Terrain>(kSize), nullptr));
    auto& camera = static_cast<Camera&>(world.add(std::make_unique<Camera>(0, 0, kWidth, kHeight), nullptr));
    shapeHills(terrain);
    terrain.field().ensureTree();
    int64_t frame = 0;
    size_t triangles = 0;
    for (auto _ : state) {
        placeCamera(camera, frame++);
        terrain.beginRender(1);
        const Transform& eye = camera.worldTransform();
        Frustum frustum = camera.frustum().transformed(eye);
        terrain.render(frustum);
        triangles += terrain.renderedTriangles();
        terrain.opaqueQueue.clear();
    }
    state.counters["triangles"] = double(triangles) / double(frame);
    state.counters["fps"] = benchmark::Counter(double(frame), benchmark::Counter::kIsRate);
}
BENCHMARK(TerrainSplitAndOutput)->Unit(benchmark::kMillisecond)->UseRealTime();

void TerrainRenderWorld(benchmark::State& state) {
    bench::SceneWindow window(kWidth, kHeight);
    if (!window.scene) {
        state.SkipWithError("no OpenGL context that can render a scene");
        return;
    }
    EntityRegistry live;
    World world(live);
    auto& terrain = static_cast<Terrain&>(world.add(std::make_unique<Terrain>(kSize), nullptr));
    auto& camera = static_cast<Camera&>(world.add(std::make_unique<Camera>(0, 0, kWidth, kHeight), nullptr));
    shapeHills(terrain);
    terrain.setShading(true);
    RenderPass pass;
    int64_t frame = 0;
    for (auto _ : state) {
        placeCamera(camera, frame++);
        pass.renderWorld(world, window.scene->driver(), *window.target, 1);
        window.flip();
    }
    state.counters["fps"] = benchmark::Counter(double(frame), benchmark::Counter::kIsRate);
}
BENCHMARK(TerrainRenderWorld)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
