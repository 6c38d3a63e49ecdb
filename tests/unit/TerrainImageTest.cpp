// A terrain rendered through the render pass on the window's GL context (llvmpipe headless):
// an edit shows in the next render, whether the error tree is rebuilt or updated in place.
#include <gtest/gtest.h>

#include "engine3d/render/RenderPass.h"
#include "engine3d/terrain/Terrain.h"
#include "graphics/gl/Context.h"
#include "graphics/scene/Scene.h"
#include "host/Debugger.h"
#include "platform/AppWindow.h"
#include "tests/unit/TextureTestSupport.h"

namespace vexil::engine3d {
namespace {

constexpr int kWidth = 64, kHeight = 48;

TEST(TerrainImage, AnEditShowsInTheNextRender) {
    DefaultDebugger debugger;
    auto window = AppWindow::create("", &debugger);
    ASSERT_TRUE(window);
    void* gl = window->openGlContext();  // first: it makes the window again
    auto context = graphics::gl::Context::attach(window->sdlWindow(), gl);
    graphics::texture::test::TestCanvasStore canvases;
    std::unique_ptr<graphics::scene::Scene> scene;
    if (context)
        scene = graphics::scene::Scene::create(*context, canvases, kWidth, kHeight, graphics::PixelFormat::xrgb8888());
    if (!scene) GTEST_SKIP() << "no OpenGL context that can render a scene";
    auto target = graphics::Canvas::create(kWidth, kHeight, graphics::PixelFormat::xrgb8888());
    {
        EntityRegistry live;
        World world(live);
        world.add(std::make_unique<Camera>(0, 0, kWidth, kHeight), nullptr);
        // A flat 4 x 4 terrain 5 units below the camera, 40 x 40 units ahead of it; red.
        auto& terrain = static_cast<Terrain&>(world.add(std::make_unique<Terrain>(4), nullptr));
        terrain.setScale({10, 10, 10});
        terrain.setPosition({-20, -5, 0});
        terrain.brush.setColor(1, 0, 0);
        terrain.brush.setFx(graphics::texture::fx::kFullBright);
        RenderPass pass;
        // A pixel a little above the horizon: the flat terrain never reaches it, a peak in the
        // middle (world (0, 5, 20)) covers it.
        auto seen = [&] {
            pass.renderWorld(world, scene->driver(), *target, 1);
            target->syncForCpu();
            return target->readPixelFast(32, 20) & 0xFFFFFF;
        };
        EXPECT_EQ(seen(), 0x000000u);
        terrain.field().modify(2, 2, 1, false);
        EXPECT_EQ(seen(), 0xFF0000u);
        terrain.field().modify(2, 2, 0, true);
        EXPECT_EQ(seen(), 0x000000u);
        terrain.field().modify(2, 2, 0.8f, true);
        EXPECT_EQ(seen(), 0xFF0000u);
        EXPECT_EQ(terrain.field().treeBuilds(), 2);
    }
    target.reset();
    scene.reset();
    context.reset();
    window.reset();
}

}  // namespace
}  // namespace vexil::engine3d
