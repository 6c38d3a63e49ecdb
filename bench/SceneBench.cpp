// The scene driver on the window's GL context (llvmpipe headless, or in a window under
// xvfb-run): a 100,000-triangle lit, textured, fogged mesh at 640 x 480 (triangles per second,
// each frame presented as Flip does), the cost of bringing a 1024 x 768 frame into the
// framebuffer and back, and of 1024 x 768 frames that render and flip with and without a line
// of text drawn after the render; RenderWorld of 1,000 cubes with 8 lights and fog at 640 x 480,
// with and without a 40-character HUD line after each render. Where Irrlicht 1.8 was found at
// build time, its OpenGL driver draws the same scenes in the same run (it needs an X server:
// run under xvfb-run).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "engine3d/kinds/Light.h"
#include "engine3d/mesh/MeshModel.h"
#include "engine3d/mesh/Primitives.h"
#include "engine3d/render/RenderPass.h"
#include "graphics/Font.h"

#include "bench/CubeScene.h"
#include "bench/SceneWindow.h"
#ifdef VEXIL_BENCH_IRRLICHT
#include "bench/IrrlichtPeer.h"
#endif

namespace {

using namespace vexil;
using namespace vexil::graphics;
using namespace vexil::graphics::scene;

// A frame whose camera clears the whole target.
void clearFrame(bench::SceneWindow& window) {
    SceneDriver& driver = window.scene->driver();
    driver.beginScene(*window.target);
    driver.setViewport(0, 0, window.target->width(), window.target->height());
    driver.clear(true, 0, 0, 0, false);
    driver.endScene();
}

// A 225 x 225 grid of vertices over a gentle wave: 100,352 triangles in one buffer.
std::unique_ptr<VertexBuffer> waveMesh() {
    constexpr int kSide = 225;
    auto mesh = std::make_unique<VertexBuffer>(size_t(kSide) * kSide);
    auto vertices = mesh->vertices();
    for (int z = 0; z < kSide; ++z)
        for (int x = 0; x < kSide; ++x) {
            const float fx = float(x) / (kSide - 1) * 20 - 10, fz = float(z) / (kSide - 1) * 20;
            Vertex& v = vertices[size_t(z * kSide + x)];
            v = {fx, std::sin(fx) * 0.5f - 3, fz + 5, 0, 1, 0, 0xFFFFFFFF, fx / 4, fz / 4, 0, 0};
        }
    auto& indices = mesh->indices();
    for (int z = 0; z + 1 < kSide; ++z)
        for (int x = 0; x + 1 < kSide; ++x) {
            const uint16_t a = uint16_t(z * kSide + x), b = uint16_t(a + 1), c = uint16_t(a + kSide),
                           d = uint16_t(c + 1);
            indices.insert(indices.end(), {c, d, b, c, b, a});
        }
    mesh->changed();
    return mesh;
}

void LitTexturedFoggedMesh(benchmark::State& state) {
    bench::SceneWindow window(640, 480);
    if (!window.scene) {
        state.SkipWithError("no OpenGL context that can render a scene");
        return;
    }
    SceneDriver& driver = window.scene->driver();
    auto texture = window.scene->textures().create(256, 256, 1 | 8, 1);
    Canvas& canvas = texture->frame(0)->canvas();
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) canvas.writePixelFast(x, y, ((x / 32 + y / 32) & 1) ? 0xFFC08040 : 0xFF4080C0);
    texture::Brush brush;
    brush.setTexture(0, texture, 0);
    brush.setShininess(0.3f);
    DriverLight* sun = driver.createLight(1);
    driver.setLightDirection(sun, 0.3f, -1, 0.5f);
    DriverLight* lamp = driver.createLight(2);
    driver.setLightPosition(lamp, 0, 2, 10);
    driver.setLightRange(lamp, 20);
    auto mesh = waveMesh();
    Matrix4 view;
    int64_t triangles = 0;
    for (auto _ : state) {
        driver.beginScene(*window.target);
        driver.setViewport(0, 0, 640, 480);
        driver.clear(true, 0.2f, 0.3f, 0.4f, true);
        driver.setProjection(false, 1, 100, 2, 1.5f);
        driver.setFog(1, 0.2f, 0.3f, 0.4f, 5, 30);
        driver.setViewMatrix(view);
        driver.setCullReversed(false);
        driver.setWorldMatrix(nullptr);
        driver.setRenderState(brush.renderState());
        driver.draw(*mesh, 0, int(mesh->vertexCount()), 0, int(mesh->triangleCount()));
        driver.endScene();
        window.flip();
        triangles += int64_t(mesh->triangleCount());
    }
    state.counters["triangles_per_s"] = benchmark::Counter(double(triangles), benchmark::Counter::kIsRate);
}
BENCHMARK(LitTexturedFoggedMesh)->Unit(benchmark::kMillisecond)->UseRealTime();

// One frame that only clears: the canvas changed on the CPU side first, so the frame is uploaded
// into the framebuffer before the render, and read back after it (1024 x 768).
void UploadAndReadBack1024x768(benchmark::State& state) {
    bench::SceneWindow window(1024, 768);
    if (!window.scene) {
        state.SkipWithError("no OpenGL context that can render a scene");
        return;
    }
    for (auto _ : state) {
        window.target->plot(0, 0);  // 2D drawing: the next render uploads the canvas
        clearFrame(window);
        window.target->syncForCpu();  // the whole frame comes back
    }
}
BENCHMARK(UploadAndReadBack1024x768)->Unit(benchmark::kMillisecond)->UseRealTime();

// Frames of 1024 x 768 that render and flip: shown straight from the GPU, or with a line of
// text drawn after the render (a readback for the text, an upload for the flip).
void RenderAndFlip1024x768(benchmark::State& state) {
    bench::SceneWindow window(1024, 768);
    if (!window.scene) {
        state.SkipWithError("no OpenGL context that can render a scene");
        return;
    }
    auto font = Font::load("courier", 12, 0, window.target->format(), 1024);
    window.target->setFont(font.get());
    window.target->setColor(0xFFFFFFFF);
    const bool withText = state.range(0) != 0;
    for (auto _ : state) {
        clearFrame(window);
        if (withText) drawText(*window.target, 8, 8, "Score 001250  Lives 3  Level 7");
        window.flip();
    }
    window.target->setFont(nullptr);
    state.SetLabel(withText ? "then a line of text" : "without 2D");
}
BENCHMARK(RenderAndFlip1024x768)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// RenderWorld of a 10 x 10 x 10 block of lit cubes in front of one camera, eight point lights
// among them and linear fog, each frame flipped; with Arg 1 a HUD line is drawn after the render.
void RenderWorld1000Cubes(benchmark::State& state) {
    bench::SceneWindow window(640, 480);
    if (!window.scene) {
        state.SkipWithError("no OpenGL context that can render a scene");
        return;
    }
    using namespace vexil::engine3d;
    EntityRegistry live;
    auto world = std::make_unique<World>(live);
    auto& camera = static_cast<Camera&>(world->add(std::make_unique<Camera>(0, 0, 640, 480), nullptr));
    camera.fogMode = 1;
    camera.fogNear = 20;
    camera.fogFar = 80;
    camera.clearColor[0] = camera.fogColor[0] = 0.2f;
    for (const bench::CubeCell& cell : bench::cubeBlock()) {
        auto& cube = static_cast<MeshModel&>(world->add(std::make_unique<MeshModel>(), nullptr));
        buildCube(cube.body());
        cube.setPosition({cell.x, cell.y, cell.z});
        cube.brush.setColor(cell.red, cell.green, cell.blue);
    }
    for (const bench::LampCell& cell : bench::lamps()) {
        auto& lamp = static_cast<Light&>(world->add(std::make_unique<Light>(&window.scene->driver(), 2), nullptr));
        lamp.setPosition({cell.x, cell.y, cell.z});
        lamp.setRange(cell.range);
    }
    auto font = Font::load("courier", 12, 0, window.target->format(), 640);
    window.target->setFont(font.get());
    window.target->setColor(0xFFFFFFFF);
    const bool withHud = state.range(0) != 0;
    RenderPass pass;
    const auto frame = [&] {
        pass.renderWorld(*world, window.scene->driver(), *window.target, 1);
        if (withHud) drawText(*window.target, 8, 8, bench::kHudLine);
        window.flip();
    };
    frame();  // untimed: the shaders compile at the first frame
    int64_t frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    world.reset();
    window.target->setFont(nullptr);
    state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    state.SetLabel(withHud ? "then a HUD line" : "without 2D");
}
// CPU time is the whole process's (llvmpipe's threads too): the work a frame costs, which a
// loaded machine's scheduling does not change as it changes the frame rate.
BENCHMARK(RenderWorld1000Cubes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

#ifdef VEXIL_BENCH_IRRLICHT
void IrrlichtCubes(benchmark::State& state) { bench::irrlicht1000Cubes(state, state.range(0) != 0); }
BENCHMARK(IrrlichtCubes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void IrrlichtLitTexturedFoggedMesh(benchmark::State& state) {
    auto mesh = waveMesh();
    std::vector<bench::PeerVertex> vertices;
    for (const Vertex& v : mesh->vertices()) vertices.push_back({v.x, v.y, v.z, v.nx, v.ny, v.nz, v.color, v.u0, v.v0});
    bench::irrlichtLitTexturedFoggedMesh(state, vertices, mesh->indices());
}
BENCHMARK(IrrlichtLitTexturedFoggedMesh)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

}  // namespace

BENCHMARK_MAIN();
