/*
 * Tests picking, which finds the nearest object a line hits and describes the hit in a record,
 * together with the visibility check between two objects and the rays a camera sends through its
 * viewport. A line is an origin and a direction whose length counts: a hit's time is the fraction
 * of it travelled, and nothing past its end is found. The fixture's objects are picked as spheres
 * in mode 1, by their polygons in mode 2 and as boxes in mode 3. Expected values are worked out by
 * hand from simple positions.
 */
#include <gtest/gtest.h>

#include "CollisionFixtures.h"
#include "engine3d/collide/Pick.h"
#include "engine3d/kinds/Pivot.h"
#include "engine3d/mesh/MeshModel.h"
#include "engine3d/mesh/Primitives.h"
#include "engine3d/mesh/SurfaceHandles.h"

namespace vexil::engine3d {
namespace {

using test::expectNear;
using test::Polygons;

// An empty world for each test, with a record that the picks of one test share. The registry is
// declared before the world, which refers to it and so must be destroyed first.
class Picks : public testing::Test {
protected:
    // Gives the object to the world and returns a reference to it, valid while the world keeps it.
    // The order of setPickMode calls matters to tests with equal hits.
    Object& add(std::unique_ptr<Object> object, const Vector& position, int mode, bool obscurer = true) {
        Object& o = *world.add(std::move(object), nullptr).getObject();
        o.setPosition(position);
        world.setPickMode(o, mode, obscurer);
        return o;
    }
    // A pivot has no polygons, so it is hit through its collision sphere or box; both reach 1 from
    // the centre unless a test changes them.
    Object& pivot(const Vector& position, int mode = 0, bool obscurer = true) {
        return add(std::make_unique<Pivot>(), position, mode, obscurer);
    }

    EntityRegistry live;
    World world{live};
    PickRecord record;
};

TEST_F(Picks, TheNearestPickableWinsWithItsPointNormalAndTriangle) {
    // A floor at y = 0 placed 2 down, a ball above it, and a box further along.
    Object& ground = add(std::make_unique<Polygons>(test::floorY()), {0, -2, 0}, 2);
    Object& ball = pivot({0, 3, 0}, 1);
    ball.collisionRadius = 0.5f;
    Object& box = pivot({0, 0, 20}, 3);

    // Times are distance over line length. From y = 10 to the floor at -2 is 12 of 20, or 0.6; to
    // the ball's top at 3.5 it is 6.5 of 20, or 0.325. The ray of radius 1 stops with its centre 1
    // above the floor, so 11 of 20 gives 0.55, while the point stays on the floor. Only polygon
    // hits have a triangle; the others report -1.
    struct Case {
        const char* what;
        Line line;
        float radius;
        Object* picked;
        Vector point, normal;
        float time;
        int triangle;
    } cases[] = {
        {"straight down onto the floor", {{4, 10, -3}, {0, -20, 0}}, 0, &ground, {4, -2, -3}, {0, 1, 0}, 0.6f, 0},
        {"the other half of the floor", {{-4, 10, 3}, {0, -20, 0}}, 0, &ground, {-4, -2, 3}, {0, 1, 0}, 0.6f, 1},
        {"the ball above the floor", {{0, 10, 0}, {0, -20, 0}}, 0, &ball, {0, 3.5f, 0}, {0, 1, 0}, 0.325f, -1},
        {"a fat ray touches the floor", {{4, 10, -3}, {0, -20, 0}}, 1, &ground, {4, -2, -3}, {0, 1, 0}, 0.55f, 0},
        {"the box's near face", {{0, 0, 0}, {0, 0, 40}}, 0, &box, {0, 0, 19}, {0, 0, -1}, 0.475f, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(pick(world, c.line, c.radius, record), c.picked);
        EXPECT_EQ(record.entity, c.picked->handle());
        expectNear(record.point, c.point);
        expectNear(record.normal, c.normal);
        EXPECT_NEAR(record.time, c.time, 1e-5f);
        EXPECT_EQ(record.triangle, c.triangle);
        EXPECT_EQ(record.surface, 0u);
    }
}

TEST_F(Picks, AScaledCubeMeshGivesItsSurfaceAndTriangle) {
    auto model = std::make_unique<MeshModel>();
    buildCube(model->body());
    MeshModel& cube = static_cast<MeshModel&>(add(std::move(model), {0, 0, 10}, 2));
    // Only x is stretched, so the front face stays at z = 9 while the right face moves out to x =
    // 2. Normals must still come back with length 1.
    cube.setScale({2, 1, 1});
    const uint32_t surface = surfaceHandle(cube.body().surface(0));
    struct Case {
        const char* what;
        Line line;
        Vector point, normal;
        int triangle;
    } cases[] = {
        // The front face (0, 0, -1) is triangles 0 and 1, split along its top-left to bottom-right
        // diagonal; the cube reaches x = 2 at scale 2.
        {"front face, upper right", {{1, 0.5f, 0}, {0, 0, 20}}, {1, 0.5f, 9}, {0, 0, -1}, 0},
        {"front face, lower left", {{-1, -0.5f, 0}, {0, 0, 20}}, {-1, -0.5f, 9}, {0, 0, -1}, 1},
        {"right face from the side", {{10, 0.5f, 10.5f}, {-20, 0, 0}}, {2, 0.5f, 10.5f}, {1, 0, 0}, 2},
        {"top face from above", {{1.5f, 10, 10.5f}, {0, -20, 0}}, {1.5f, 1, 10.5f}, {0, 1, 0}, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An assertion, because after a miss the record would still hold the previous point.
        ASSERT_EQ(pick(world, c.line, 0, record), &cube);
        expectNear(record.point, c.point);
        expectNear(record.normal, c.normal);
        EXPECT_EQ(record.surface, surface);
        EXPECT_EQ(record.triangle, c.triangle);
    }
    // From inside, every face is seen from behind.
    EXPECT_EQ(pick(world, {{0, 0, 10}, {0, 0, 20}}, 0, record), nullptr);
}

TEST_F(Picks, WhatIsNeverPicked) {
    Object& ball = pivot({0, 0, 5}, 1);
    pivot({0, 0, 10}, 0);  // not pickable
    Object& hidden = pivot({0, 0, 15}, 1);
    world.hide(hidden);
    pivot({0, 0, 20}, 4);  // no such mode

    // Besides proving that the ball can be hit, this leaves the point (0, 0, 4) in the record,
    // which the misses below expect to find unchanged.
    ASSERT_EQ(pick(world, {{0, 0, 0}, {0, 0, 30}}, 0, record), &ball);
    expectNear(record.point, {0, 0, 4});
    struct Case {
        const char* what;
        // The first line starts behind the ball, whose far side is at z = 6, and runs through the
        // other three pivots, so it would hit one of them if it were pickable. The last ends at
        // 3.9, just before the near side at 4.
        Line line;
    } misses[] = {
        {"beyond the ball", {{0, 0, 7}, {0, 0, 30}}},
        {"no direction", {{0, 0, 0}, {0, 0, 0}}},
        {"from inside the ball", {{0, 0, 5}, {0, 0, -30}}},
        {"short of the ball", {{0, 0, 0}, {0, 0, 3.9f}}},
    };
    for (const Case& c : misses) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(pick(world, c.line, 0, record), nullptr);
        EXPECT_EQ(record.entity, 0u);
        EXPECT_EQ(record.time, 1);
        EXPECT_EQ(record.normal, Vector{});
        EXPECT_EQ(record.triangle, -1);
        // A miss keeps the last hit's point.
        expectNear(record.point, {0, 0, 4});
    }
}

TEST_F(Picks, PolygonsWinTiesThatSpheresAndBoxesDoNot) {
    Object& front = add(std::make_unique<Polygons>(test::wallZ()), {0, 0, 5}, 2);
    Object& same = add(std::make_unique<Polygons>(test::wallZ()), {0, 0, 5}, 2);
    // Both walls are hit at the same time; a polygon hit replaces an equal one, so the later in
    // the list wins.
    EXPECT_EQ(pick(world, {{0, 0, 0}, {0, 0, 10}}, 0, record), &same);
    // Setting the mode again moves the object to the end of the list, even though the mode is the
    // same.
    world.setPickMode(front, 2, true);  // now last in the list
    EXPECT_EQ(pick(world, {{0, 0, 0}, {0, 0, 10}}, 0, record), &front);
    Object& ball = pivot({0, 0, 6}, 1);  // touched at z = 5 too, after the walls
    // The ball's radius of 1 puts its near side at z = 5, level with the walls. A sphere has to be
    // strictly nearer to replace a hit, so being last does not help it.
    EXPECT_EQ(pick(world, {{0, 0, 0}, {0, 0, 10}}, 0, record), &front);
    // With both walls switched off the ball is hit, which shows that it lost the tie and was not
    // simply missed.
    world.setPickMode(front, 0, true);
    world.setPickMode(same, 0, true);
    EXPECT_EQ(pick(world, {{0, 0, 0}, {0, 0, 10}}, 0, record), &ball);
}

TEST_F(Picks, VisibilityThroughAndAroundAnObscurer) {
    Object& eye = pivot({0, 0, 0}, 1);
    Object& target = pivot({0, 0, 20}, 1);
    Object& wall = add(std::make_unique<Polygons>(test::wallZ()), {0, 0, 10}, 2);
    EXPECT_FALSE(entityVisible(world, eye, target));
    // From behind the wall (one-sided polygons), and round its edge.
    EXPECT_TRUE(entityVisible(world, target, eye));
    // The line to the new position crosses z = 10 at x = 15, past the wall's edge.
    target.setPosition({30, 0, 20});
    EXPECT_TRUE(entityVisible(world, eye, target));
    // The wall stops obscuring; the two ends never obscure although pickable spheres.
    target.setPosition({0, 0, 20});
    // The wall can still be picked in mode 2; only its obscurer flag is cleared, and that alone
    // opens the view.
    world.setPickMode(wall, 2, false);
    EXPECT_TRUE(entityVisible(world, eye, target));
    Object& between = pivot({0, 0, 15}, 1);
    EXPECT_FALSE(entityVisible(world, eye, target));
    world.hide(between);
    EXPECT_TRUE(entityVisible(world, eye, target));
    // The pick record is not touched.
    EXPECT_EQ(record.entity, 0u);
}

TEST(CameraRays, ThroughTheViewport) {
    CameraView view;
    view.width = 200;
    view.height = 100;
    view.zoom = 1;
    view.nearRange = 1;
    view.farRange = 100;
    // At zoom 1 both axes are divided by half the width, 100, and y is turned to point up. The top
    // left corner is thus (-1, 0.5) per unit of depth, or (-100, 50) at the far range of 100. An
    // orthographic view moves the origin by that offset instead and keeps the direction straight
    // ahead.
    struct Case {
        const char* what;
        bool orthographic;
        float x, y;
        Line ray;
    } cases[] = {
        {"centre", false, 100, 50, {{0, 0, 0}, {0, 0, 100}}},
        {"top left", false, 0, 0, {{0, 0, 0}, {-100, 50, 100}}},
        {"bottom right", false, 200, 100, {{0, 0, 0}, {100, -50, 100}}},
        {"orthographic top left", true, 0, 0, {{-1, 0.5f, 0}, {0, 0, 100}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view.orthographic = c.orthographic;
        Line ray = cameraRay(view, c.x, c.y);
        expectNear(ray.o, c.ray.o);
        // The looser tolerance allows for float rounding in components as large as 100.
        expectNear(ray.d, c.ray.d, 1e-3f);
    }
    // The last case left the view orthographic. Zoom 2 halves the sideways parts, from (-100, 50)
    // to (-50, 25), and leaves the depth alone.
    view.orthographic = false;
    view.zoom = 2;
    expectNear(cameraRay(view, 0, 0).d, {-50, 25, 100}, 1e-3f);
}

}  // namespace
}  // namespace vexil::engine3d
