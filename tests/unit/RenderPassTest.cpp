// The render pass without a GPU: what RenderWorld hands the scene driver, in which order and with
// which depth and cull modes, for cameras, render orders, transparent models, auto-fade, mirrors
// and lights.
#include <gtest/gtest.h>

#include "engine3d/entity/World.h"
#include "engine3d/kinds/Light.h"
#include "engine3d/kinds/Mirror.h"
#include "engine3d/mesh/MeshModel.h"
#include "engine3d/mesh/Primitives.h"
#include "engine3d/render/RenderPass.h"
#include "graphics/scene/MatrixMath.h"
#include "graphics/scene/NullRenderer.h"

namespace vexil::engine3d {
namespace {

using graphics::scene::CullMode;
using graphics::scene::DeviceState;
using graphics::scene::Viewport;

// What tells one drawn cube from another: its place's x.
float xOf(const DeviceState& state) { return state.world.m[3][0]; }

// Renders a world of test entities through the real pass and driver into a renderer that records
// instead of drawing. Tests add entities, call render and read backend.draws and backend.clears.
// Each member is declared after the ones it is constructed from, driver after backend and world
// after live, so that reverse destruction takes the world down while the driver and the registry
// still exist.
class RenderPassTest : public ::testing::Test {
protected:
    template <class T, class... Args>
    T& add(Args&&... args) {
        // The world takes ownership, so the reference is good until the entity is freed or the
        // world goes; the cast is exact because T was made here.
        return static_cast<T&>(world.add(std::make_unique<T>(std::forward<Args>(args)...), nullptr));
    }
    MeshModel& cube(Vector at, int order = 0, float alpha = 1) {
        MeshModel& model = add<MeshModel>();
        buildCube(model.body());
        model.setPosition(at);
        model.renderOrder = order;
        model.brush.setAlpha(alpha);
        return model;
    }
    // Only the draws and clears start afresh; scenes, ends and ended keep adding up over the
    // renders of a test, so a test that expects a count of 1 there may render only once.
    void render(float tween = 1) {
        backend.draws.clear();
        backend.clears.clear();
        pass.renderWorld(world, driver, *target, tween);
    }

    graphics::scene::NullRenderer backend{true};
    graphics::scene::SceneDriver driver{backend, {}};
    std::unique_ptr<graphics::Canvas> target = graphics::Canvas::create(64, 48, graphics::PixelFormat::xrgb8888());
    EntityRegistry live;
    World world{live};
    RenderPass pass;
};

TEST_F(RenderPassTest, OrderedModelsOpaqueTransparentFarthestFirstThenNegativeOrders) {
    add<Camera>(0, 0, 64, 48);
    cube({1, 0, 50}, 1);
    cube({2, 0, 40}, -1);
    cube({3, 0, 20});
    cube({4, 0, 10}, 0, 0.5f);  // near and transparent, shown before the far one
    cube({5, 0, 30}, 0, 0.5f);
    cube({6, 0, 60}, 2);
    cube({7, 0, 15}, -2);
    render();
    // Orders 2 and 1 come first, the higher one leading, without depth so that later models cover
    // them. Order 0 follows with its opaque cube, then its transparent ones by depth, 30 before
    // 10, testing but not writing depth. Orders -1 and -2 end the frame, again without depth, over
    // everything.
    struct Expected {
        float x;
        bool depthTest, depthWrite, blend;
    } expected[] = {{6, false, false, false}, {1, false, false, false}, {3, true, true, false},  {5, true, false, true},
                    {4, true, false, true},   {2, false, false, false}, {7, false, false, false}};
    ASSERT_EQ(backend.draws.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const DeviceState& d = backend.draws[i];
        EXPECT_EQ(xOf(d), expected[i].x) << i;
        EXPECT_EQ(d.depthTest, expected[i].depthTest) << i;
        EXPECT_EQ(d.depthWrite, expected[i].depthWrite) << i;
        EXPECT_EQ(d.alphaBlend, expected[i].blend) << i;
    }
    EXPECT_EQ(driver.trianglesRendered(), 7 * 12);
    EXPECT_EQ(backend.scenes, 1);
    EXPECT_EQ(backend.ends, 1);
}

TEST_F(RenderPassTest, CamerasInCreationOrderEachClearingItsOwnViewport) {
    Camera& left = add<Camera>(0, 0, 32, 48);
    Camera& off = add<Camera>(0, 0, 64, 48);
    Camera& right = add<Camera>(32, 0, 32, 48);
    left.clearColor[0] = 1;
    off.projection = Camera::kDisabled;
    right.clearColorOn = false;
    cube({0, 0, 10});
    render();
    // Three cameras but two clears: the disabled one neither clears nor draws, and the right one
    // still clears depth although its colour clear is off.
    ASSERT_EQ(backend.clears.size(), 2u);
    EXPECT_EQ(backend.clears[0].viewport, (Viewport{0, 0, 32, 48}));
    EXPECT_TRUE(backend.clears[0].color);
    EXPECT_EQ(backend.clears[0].rgb, 0xFF0000u);
    EXPECT_EQ(backend.clears[1].viewport, (Viewport{32, 0, 32, 48}));
    EXPECT_FALSE(backend.clears[1].color);
    EXPECT_TRUE(backend.clears[1].depth);
    ASSERT_EQ(backend.draws.size(), 2u);
    EXPECT_EQ(backend.draws[0].viewport, (Viewport{0, 0, 32, 48}));
    EXPECT_EQ(backend.draws[1].viewport, (Viewport{32, 0, 32, 48}));
    // The frame changed both cameras' viewports, not only the last one's.
    EXPECT_EQ(backend.ended.back(), (Viewport{0, 0, 64, 48}));
    // A disabled camera is still there: switched on again, it renders.
    off.projection = Camera::kOrthographic;
    // render empties the draws first, so the three counted next are one cube seen by three cameras
    // in a single frame.
    render();
    EXPECT_EQ(backend.draws.size(), 3u);
}

TEST_F(RenderPassTest, AMirrorAddsAReflectedViewFirstWithCullingReversed) {
    Camera& camera = add<Camera>(0, 0, 64, 48);
    camera.setPosition({0, 1, 0});
    add<Mirror>();
    cube({0, 4, 10});  // seen from the reflected eye at (0, -1, 0) too
    render();
    EXPECT_EQ(backend.clears.size(), 1u);  // no clear between the views
    ASSERT_EQ(backend.draws.size(), 2u);
    // Reflection turns each triangle's winding round, so the reflected view has to cull the other
    // way to keep front faces.
    EXPECT_EQ(backend.draws[0].cull, CullMode::Clockwise);
    EXPECT_EQ(backend.draws[1].cull, CullMode::CounterClockwise);
    // The reflected eye is below the mirror: the view matrix takes (0, -1, 0) to the origin.
    const float reflectedEye[3] = {0, -1, 0}, eye[3] = {0, 1, 0};
    // A view matrix takes its own eye to the origin, so this finds where each draw was seen from
    // without comparing whole matrices.
    const auto a = graphics::scene::transformPoint(backend.draws[0].view, reflectedEye);
    const auto b = graphics::scene::transformPoint(backend.draws[1].view, eye);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(a[size_t(i)], 0, 1e-5);
        EXPECT_NEAR(b[size_t(i)], 0, 1e-5);
    }
}

TEST_F(RenderPassTest, AutoFadeByDistanceFromTheCamera) {
    add<Camera>(0, 0, 64, 48);
    MeshModel& model = cube({0, 0, 5});
    model.autoFade = true;
    model.autoFadeNear = 10;
    model.autoFadeFar = 20;
    // Alpha falls from 1 at distance 10 to 0 at distance 20: at 15 it is (20 - 15) / (20 - 10) =
    // 0.5. Nearer than 10 the cube stays opaque, and at 20 no draw is made at all.
    struct Case {
        float z;
        bool drawn;
        float alpha;
        bool blended;
    } cases[] = {{5, true, 1, false}, {10, true, 1, false}, {15, true, 0.5f, true}, {20, false, 0, false}};
    for (const Case& c : cases) {
        model.setPosition({0, 0, c.z});
        render();
        ASSERT_EQ(backend.draws.size(), c.drawn ? 1u : 0u) << c.z;
        if (!c.drawn) continue;
        EXPECT_FLOAT_EQ(backend.draws[0].material.diffuse.a, c.alpha) << c.z;
        EXPECT_EQ(backend.draws[0].alphaBlend, c.blended) << c.z;
        EXPECT_EQ(backend.draws[0].depthWrite, !c.blended) << c.z;  // through the transparent queue
    }
}

TEST_F(RenderPassTest, EntityBrushChangesReachTheNextFrame) {
    add<Camera>(0, 0, 64, 48);
    MeshModel& model = cube({0, 0, 10});
    render();
    // Green is 1 in the brush a cube starts with and 0 in pure red, so it shows which brush a
    // frame used.
    EXPECT_EQ(backend.draws.at(0).material.diffuse.g, 1);
    model.brush.setColor(1, 0, 0);
    model.brushChanged = true;
    render();
    EXPECT_EQ(backend.draws.at(0).material.diffuse.g, 0);
    world.hide(model);
    render();
    EXPECT_TRUE(backend.draws.empty());
}

TEST_F(RenderPassTest, CulledHiddenAndInvisibleModelsDrawNothing) {
    add<Camera>(0, 0, 64, 48);
    cube({0, 0, -10});       // behind the camera
    cube({0, 0, 2000});      // past the far range
    cube({0, 0, 10}, 0, 0);  // alpha 0
    // This cube stands where other tests see one, so only hiding can keep it out of the draws.
    world.hide(cube({0, 0, 10}));
    render();
    EXPECT_TRUE(backend.draws.empty());
}

// A view without extent sees nothing, rather than a frustum of NaNs that keeps or drops models
// at random.
TEST_F(RenderPassTest, CamerasWithoutExtentSeeNothing) {
    MeshModel& model = cube({0, 0, 10});
    struct Case {
        const char* what;
        int width, height;
        float nearZ, farZ, zoom;
    } cases[] = {{"zero viewport width", 0, 48, 1, 1000, 1},
                 {"zero viewport height", 64, 0, 1, 1000, 1},
                 {"zero near range", 64, 48, 0, 1000, 1},
                 {"zero far range", 64, 48, 1, 0, 1},
                 {"zero zoom", 64, 48, 1, 1000, 0}};
    for (const Case& c : cases) {
        Camera& camera = add<Camera>(0, 0, c.width, c.height);
        camera.setRange(c.nearZ, c.farZ);
        camera.setZoom(c.zoom);
        render();
        EXPECT_TRUE(backend.draws.empty()) << c.what;
        EXPECT_FALSE(inView(camera, model)) << c.what;
        // Cameras stay in the world after their case, so each is switched off to leave the next
        // case one camera to judge.
        camera.projection = Camera::kDisabled;
    }
    // A sound camera after them still sees the cube.
    Camera& camera = add<Camera>(0, 0, 64, 48);
    render();
    EXPECT_EQ(backend.draws.size(), 1u);
    EXPECT_TRUE(inView(camera, model));
}

TEST_F(RenderPassTest, QueueBlocksAreReusedFromFrameToFrame) {
    add<Camera>(0, 0, 64, 48);
    for (int i = 0; i < 300; ++i) cube({float(i % 10) - 5, 0, 10 + float(i)}, 0, 0.5f);
    render();
    // The counter belongs to the class, not to one pass, so the test compares it with its value
    // after a first frame rather than with a fixed number.
    const size_t made = RenderQueue::blocksMade();
    render();
    render();
    EXPECT_EQ(RenderQueue::blocksMade(), made);
    EXPECT_EQ(backend.draws.size(), 300u);
}

TEST_F(RenderPassTest, LightsFollowTheirRenderTransform) {
    add<Camera>(0, 0, 64, 48);
    Light& light = add<Light>(&driver, 3);
    light.setPosition({1, 2, 3});
    light.setRotation(Quat::fromAngles(0, -3.1415927f / 2, 0));  // +z turned to +x
    cube({0, 0, 10});
    render();
    ASSERT_EQ(backend.draws.size(), 1u);
    const auto& lit = backend.draws[0].lights[0];
    EXPECT_EQ(lit.position[0], 1);
    EXPECT_EQ(lit.position[2], 3);
    // The angle is a rounded half pi, so the turned direction is only nearly (1, 0, 0).
    EXPECT_NEAR(lit.direction[0], 1, 1e-6);
    EXPECT_NEAR(lit.direction[2], 0, 1e-6);
    world.free(light);
}

}  // namespace
}  // namespace vexil::engine3d
