// A fixture for small worlds rendered through the render pass on the window's GL context
// (llvmpipe headless): a camera over a 64 x 48 target, coloured cubes, and the pixels compared
// within 3 per channel (Mesa rounds blending, fog and lighting its own way).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "engine3d/entity/World.h"
#include "engine3d/mesh/MeshModel.h"
#include "engine3d/mesh/Primitives.h"
#include "engine3d/render/RenderPass.h"
#include "graphics/gl/Context.h"
#include "graphics/scene/Scene.h"
#include "host/Debugger.h"
#include "platform/AppWindow.h"
#include "tests/unit/TextureTestSupport.h"

namespace vexil::engine3d::test {

namespace fx = graphics::texture::fx;
constexpr int kWidth = 64, kHeight = 48;
constexpr int kTolerance = 3;

inline ::testing::AssertionResult near(uint32_t actual, uint32_t expected) {
    for (int shift = 0; shift < 24; shift += 8) {
        const int a = int(actual >> shift) & 0xFF, e = int(expected >> shift) & 0xFF;
        if (std::abs(a - e) > kTolerance) {
            char text[64];
            std::snprintf(text, sizeof text, "0x%06X is not near 0x%06X", actual & 0xFFFFFF, expected & 0xFFFFFF);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

class RenderImageFixture : public ::testing::Test {
protected:
    void SetUp() override {
        window = AppWindow::create("", &debugger);
        ASSERT_TRUE(window);
        void* gl = window->openGlContext();  // first: it makes the window again
        context = graphics::gl::Context::attach(window->sdlWindow(), gl);
        if (context)
            scene =
                graphics::scene::Scene::create(*context, canvases, kWidth, kHeight, graphics::PixelFormat::xrgb8888());
        if (!scene) GTEST_SKIP() << "no OpenGL context that can render a scene";
        target = graphics::Canvas::create(kWidth, kHeight, graphics::PixelFormat::xrgb8888());
        world = std::make_unique<World>(live);
        camera = &add<Camera>(0, 0, kWidth, kHeight);
    }
    void TearDown() override {
        world.reset();  // lights and vertex buffers go while the scene and context are there
        target.reset();
        scene.reset();
        context.reset();
        window.reset();
    }

    template <class T, class... Args>
    T& add(Args&&... args) {
        return static_cast<T&>(world->add(std::make_unique<T>(std::forward<Args>(args)...), nullptr));
    }
    // A cube of the colour, lit by nothing but itself unless `lit`.
    MeshModel& cube(Vector at, uint32_t rgb, float scale = 1, float alpha = 1, bool lit = false) {
        MeshModel& model = add<MeshModel>();
        buildCube(model.body());
        model.setPosition(at);
        model.setScale({scale, scale, scale});
        model.brush.setColor(float(rgb >> 16 & 0xFF) / 255, float(rgb >> 8 & 0xFF) / 255, float(rgb & 0xFF) / 255);
        model.brush.setAlpha(alpha);
        if (!lit) model.brush.setFx(fx::kFullBright);
        return model;
    }
    void render() { pass.renderWorld(*world, scene->driver(), *target, 1); }
    uint32_t pixel(int x, int y) {
        target->syncForCpu();
        return target->readPixelFast(x, y) & 0xFFFFFF;
    }
    // Where a world point lands on the back buffer through `camera`.
    uint32_t pixelAt(const Vector& point) {
        Projected p;
        EXPECT_TRUE(project(*camera, point, p));
        return pixel(camera->viewportX() + int(p.x), camera->viewportY() + int(p.y));
    }

    DefaultDebugger debugger;
    std::unique_ptr<AppWindow> window;
    std::unique_ptr<graphics::gl::Context> context;
    graphics::texture::test::TestCanvasStore canvases;
    std::unique_ptr<graphics::scene::Scene> scene;
    std::unique_ptr<graphics::Canvas> target;
    EntityRegistry live;
    std::unique_ptr<World> world;
    Camera* camera = nullptr;
    RenderPass pass;
};

}  // namespace vexil::engine3d::test
