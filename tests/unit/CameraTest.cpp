// Cameras without a GPU: projecting points onto the viewport, which entities are in view, render
// tweening between the captured and the current state, and a light's cone angles.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine3d/entity/World.h"
#include "engine3d/kinds/Camera.h"
#include "engine3d/kinds/Light.h"
#include "engine3d/kinds/Pivot.h"
#include "engine3d/mesh/MeshModel.h"
#include "engine3d/mesh/Primitives.h"
#include "graphics/scene/NullRenderer.h"
#include "graphics/scene/SceneDriver.h"

namespace vexil::engine3d {
namespace {

// Checks camera geometry and light angles without rendering: the tests build entities in a World
// and compare what comes back with figures worked out by hand. The fixture makes a fresh world and
// camera for each test, so a changed projection, zoom or placement does not reach the next one.
// project() and inView() are called directly on points and entities. Tweening instead depends on
// order: capture() first, then the setters, then beginRender(), whose results are read from the
// model's render state.
constexpr float kDegrees = std::numbers::pi_v<float> / 180;

class CameraTest : public ::testing::Test {
protected:
    // Builds the entity as a T, hands its ownership to the world and returns a reference that is
    // good until the world frees it. The unchecked downcast holds because the object was created
    // as a T in the same expression.
    template <class T, class... Args>
    T& add(Args&&... args) {
        return static_cast<T&>(world.add(std::make_unique<T>(std::forward<Args>(args)...), nullptr));
    }

    // Declaration order matters here: world is constructed from live, and camera's initialiser
    // calls add() on world. Destruction runs in reverse, so world goes before live.
    EntityRegistry live;
    World world{live};
    // 400 x 300: view width 2 and view height 1.5 at the near range 1.
    Camera& camera = add<Camera>(0, 0, 400, 300);
};

TEST_F(CameraTest, ProjectsPointsAsTheHandComputedFigures) {
    struct Case {
        const char* what;
        int mode;
        float zoom;
        Vector point;
        bool hit;
        Projected expected;
    } cases[] = {
        // x = (1 * 1 / 2 / 2 + 0.5) * 400, y = (0.5 - 1 * 0.5 / 2 / 1.5) * 300
        {"perspective", 1, 1, {1, 0.5f, 2}, true, {300, 100, 1}},
        {"centre", 1, 1, {0, 0, 50}, true, {200, 150, 1}},
        // zoom 2 halves the view: x = (1 * -1 / 4 / 1 + 0.5) * 400
        {"zoomed", 1, 2, {-1, 0, 4}, true, {100, 150, 1}},
        {"at the far range", 1, 1, {0, 0, 1000}, true, {200, 150, 1}},
        {"past the far range", 1, 1, {0, 0, 1000.5f}, false, {}},
        {"behind", 1, 1, {0, 0, -1}, false, {}},
        {"in the eye", 1, 1, {0, 0, 0}, false, {}},
        // (0.5 / 2 + 0.5) * 400, (0.5 - 0.75 / 1.5) * 300; depth plays no part
        {"orthographic", 2, 1, {0.5f, 0.75f, -20}, true, {300, 0, 1}},
    };
    for (const Case& c : cases) {
        // One camera serves all the cases, so both mode and zoom are set each time; otherwise the
        // zoom of 2 would carry over into the cases after it.
        camera.projection = c.mode;
        camera.setZoom(c.zoom);
        // The 7s are a marker: a miss expects the values of an empty Projected, so project() has
        // to overwrite its output even when it returns false.
        Projected p{7, 7, 7};
        EXPECT_EQ(project(camera, c.point, p), c.hit) << c.what;
        EXPECT_NEAR(p.x, c.expected.x, 1e-3) << c.what;
        EXPECT_NEAR(p.y, c.expected.y, 1e-3) << c.what;
        // For a hit z is the near range, 1 here, and not the point's distance: the points at
        // depths 50 and 1000 both give 1.
        EXPECT_NEAR(p.z, c.expected.z, 1e-6) << c.what;
    }
}

TEST_F(CameraTest, ProjectsFromTheCamerasPlaceAndNotItsViewportPosition) {
    // The viewport's corner must not enter the result. Adding it would turn the expected 150, 150
    // into 250, 200.
    camera.setViewport(100, 50, 400, 300);
    camera.setPosition({10, 0, 0});
    // The point (14, 0, 1) lies at (4, 0, 1) from the camera. With this yaw the camera's z axis is
    // world +x and its x axis is world -z, which gives (-1, 0, 4).
    camera.setRotation(Quat::fromAngles(0, -90 * kDegrees, 0));  // looking along +x
    camera.setRange(2, 1000);
    Projected p;
    ASSERT_TRUE(project(camera, {14, 0, 1}, p));
    // Camera space (-1, 0, 4); view width 4 at near 2: (2 * -1 / 4 / 4 + 0.5) * 400.
    EXPECT_NEAR(p.x, 150, 1e-3);
    EXPECT_NEAR(p.y, 150, 1e-3);
    EXPECT_EQ(p.z, 2);
}

TEST_F(CameraTest, EntityInViewJustInsideAndJustOutsideEachPlane) {
    // At z = 10 the sides are at x = +-10 and y = +-7.5.
    struct Case {
        const char* plane;
        Vector inside, outside;
    } cases[] = {
        {"near", {0, 0, 1.01f}, {0, 0, 0.99f}},      {"far", {0, 0, 999.9f}, {0, 0, 1000.1f}},
        {"left", {-9.99f, 0, 10}, {-10.01f, 0, 10}}, {"right", {9.99f, 0, 10}, {10.01f, 0, 10}},
        {"top", {0, 7.49f, 10}, {0, 7.51f, 10}},     {"bottom", {0, -7.49f, 10}, {0, -7.51f, 10}},
    };
    Pivot& pivot = add<Pivot>();
    // The camera turned and moved, so the test runs through its inverse world transform.
    camera.setPosition({5, 0, 0});
    camera.setRotation(Quat::fromAngles(0, 90 * kDegrees, 0));
    // Taken after the camera has been placed, this maps the camera-space cases into the world.
    // With the view along -x from x = 5, the near case's inside point (0, 0, 1.01) becomes about
    // (3.99, 0, 0).
    const Transform place = camera.worldTransform();
    for (const Case& c : cases) {
        pivot.setPosition(place * c.inside);
        EXPECT_TRUE(inView(camera, pivot)) << c.plane;
        pivot.setPosition(place * c.outside);
        EXPECT_FALSE(inView(camera, pivot)) << c.plane;
    }
    camera.projection = Camera::kDisabled;  // plays no part
    pivot.setPosition(place * Vector{0, 0, 10});
    EXPECT_TRUE(inView(camera, pivot));
}

TEST_F(CameraTest, AMeshIsInViewWhileAnyPartOfItsBoxIs) {
    MeshModel& cube = add<MeshModel>();
    buildCube(cube.body());
    // The left plane is x = -z: the corner (-10.5, 0, 11) is inside it, (-11.5, 0, 11) is not.
    cube.setPosition({-11.5f, 0, 10});
    EXPECT_TRUE(inView(camera, cube));
    cube.setPosition({-12.5f, 0, 10});
    EXPECT_FALSE(inView(camera, cube));
    // The box now reaches 2 units each way, so at z = -1.5 it spans -3.5 to 0.5. Surrounding the
    // camera's position is not enough, since the whole box is in front of the near plane at 1.
    cube.setScale({2, 2, 2});
    cube.setPosition({0, 0, -1.5f});  // round the eye, reaching z = 0.5 < near
    EXPECT_FALSE(inView(camera, cube));
}

TEST_F(CameraTest, TweeningMovesFromTheCapturedStateTowardTheCurrentOne) {
    MeshModel& model = add<MeshModel>();
    model.brush.setAlpha(0);
    // Fixes the starting end of the tween: alpha 0, no offset, no turn, scale 1. Capturing after
    // the setters below would make both ends equal and the cases at 0 and 0.5 fail.
    model.capture();
    model.setPosition({10, -4, 2});
    model.setRotation(Quat::fromAngles(0, 90 * kDegrees, 0));
    model.setScale({3, 1, 1});
    model.brush.setAlpha(1);
    struct Case {
        float tween;
        Vector position;
        float yawDegrees, xScale, alpha;
        bool drawn;
    } cases[] = {
        {0, {0, 0, 0}, 0, 1, 0, false}, {0.5f, {5, -2, 1}, 45, 2, 0.5f, true}, {1, {10, -4, 2}, 90, 3, 1, true}};
    for (const Case& c : cases) {
        // The return value follows the tweened alpha: at tween 0 it is 0 and nothing is to be
        // drawn, yet the render transform is still filled in and checked below.
        EXPECT_EQ(model.beginRender(c.tween), c.drawn) << c.tween;
        const Transform& t = model.renderTransform;
        EXPECT_NEAR((t.v - c.position).length(), 0, 1e-5) << c.tween;
        // Rotation keeps lengths, so the length of the x axis is the x scale alone: halfway
        // between 1 and 3 it is 2.
        EXPECT_NEAR(t.m.i.length(), c.xScale, 1e-5) << c.tween;
        // The z axis turned by the yaw: (-sin, 0, cos).
        const float yaw = c.yawDegrees * kDegrees;
        EXPECT_NEAR((t.m.k - Vector{-std::sin(yaw), 0, std::cos(yaw)}).length(), 0, 1e-5) << c.tween;
        EXPECT_NEAR(model.renderAlpha, c.alpha, 1e-6) << c.tween;
    }
    Pivot& never = add<Pivot>();  // never captured: always where it is
    never.setPosition({1, 2, 3});
    never.beginRender(0);
    EXPECT_EQ(never.renderTransform.v, (Vector{1, 2, 3}));
}

TEST_F(CameraTest, LightConeAnglesAreClampedAndOrdered) {
    graphics::scene::NullRenderer backend;
    graphics::scene::SceneDriver driver(backend, {});
    auto& light = add<Light>(&driver, 3);
    struct Case {
        float inner, outer;
        float expectedInner, expectedOuter;
    } cases[] = {
        {30, 60, 30 * kDegrees, 60 * kDegrees}, {-10, 20, 0, 20 * kDegrees},
        {60, 30, 60 * kDegrees, 60 * kDegrees}, {200, 400, 3.1415927f, 3.1415927f},
        {10, 400, 10 * kDegrees, 3.1415927f},
    };
    for (const Case& c : cases) {
        light.setConeAngles(c.inner, c.outer);
        EXPECT_NEAR(light.driverLight()->description().inner, c.expectedInner, 1e-5) << c.inner << " " << c.outer;
        EXPECT_NEAR(light.driverLight()->description().outer, c.expectedOuter, 1e-5) << c.inner << " " << c.outer;
    }
    EXPECT_TRUE(light.driverLight()->enabled());
    world.hide(light);
    EXPECT_FALSE(light.driverLight()->enabled());
    world.show(light);
    EXPECT_TRUE(light.driverLight()->enabled());
    world.free(light);  // gives its driver light back before the driver goes
}

}  // namespace
}  // namespace vexil::engine3d
