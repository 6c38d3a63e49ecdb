#include <gtest/gtest.h>

#include <cmath>

#include "CollisionFixtures.h"
#include "engine3d/collide/WorldUpdate.h"
#include "engine3d/kinds/Pivot.h"
#include "engine3d/mesh/MeshModel.h"
#include "engine3d/mesh/Primitives.h"
#include "engine3d/mesh/SurfaceHandles.h"

namespace vexil::engine3d {
namespace {

using test::Polygons;

void expectNear(const Vector& actual, const Vector& expected, float tolerance = 1e-4f) {
    test::expectNear(actual, expected, tolerance);
}

constexpr int kMover = 1, kScenery = 2;

class Update : public testing::Test {
protected:
    // A mover of radius 1 that stood at `from` after the last update and stands at `to` now.
    Object& mover(const Vector& from, const Vector& to, int type = kMover) {
        Object& m = add(std::make_unique<Pivot>(), type);
        m.setPosition(from);
        m.reset();
        m.setPosition(to);
        return m;
    }
    Object& scenery(std::vector<test::Triangle3> triangles) {
        return add(std::make_unique<Polygons>(std::move(triangles)), kScenery);
    }
    Object& add(std::unique_ptr<Object> object, int type) {
        Object& o = *world.add(std::move(object), nullptr).getObject();
        world.setCollisionType(o, type);
        return o;
    }
    void update(float elapsed = 1) { updateWorld(world, table, elapsed); }

    EntityRegistry live;
    World world{live};
    CollisionTable table;
};

TEST_F(Update, StopLeavesTheCentreJustShortOfTheContact) {
    Object& wall = scenery(test::wallZ());
    Object& m = mover({0, 0, -5}, {0, 0, 5});
    table.set(kMover, kScenery, {kPolygonMethod, kStop});
    update();
    expectNear(m.worldPosition(), {0, 0, -1.001f});
    ASSERT_EQ(m.collisions.size(), 1u);
    const Collision& hit = m.collisions[0];
    EXPECT_EQ(hit.entity, wall.handle());
    expectNear(hit.point, {0, 0, 0});
    expectNear(hit.normal, {0, 0, -1});
    EXPECT_NEAR(hit.time, 0.4f, 1e-5f);
    // The wall hears of it too, and the mover's new place is where the next sweep starts.
    ASSERT_EQ(wall.collisions.size(), 1u);
    EXPECT_EQ(wall.collisions[0].entity, m.handle());
    expectNear(m.previousWorld.v, {0, 0, -1.001f});
    expectNear(m.velocity, {0, 0, 3.999f});
}

TEST_F(Update, SlidingAlongAWallAndUpARamp) {
    Object& wall = scenery(test::wallZ());
    // A later entry for the pair replaces the stop.
    table.set(kMover, kScenery, {kPolygonMethod, kStop});
    table.set(kMover, kScenery, {kPolygonMethod, kSlide});
    Object& m = mover({0, 0, -5}, {4, 0, 5});
    update();
    expectNear(m.worldPosition(), {4, 0, -1.001f});
    ASSERT_EQ(m.collisions.size(), 1u);
    expectNear(m.collisions[0].point, {1.6f, 0, 0});

    world.free(wall);
    scenery(test::ramp());
    for (int response : {kSlide, kSlideHorizontallyLimited}) {
        SCOPED_TRACE(response);
        table.set(kMover, kScenery, {kPolygonMethod, response});
        // Moving ahead at height 1 into the ramp climbs it: the sphere ends 1.001 off the slope,
        // as far up as the push into the slope carries it.
        Object& climber = mover({0, 1, -5}, {0, 1, 5});
        update();
        const Vector p = climber.worldPosition();
        EXPECT_NEAR((p.y - p.z) / std::sqrt(2.0f), 1.001f, 1e-4f);
        EXPECT_NEAR(p.y, 3.7076f, 1e-3f);
        EXPECT_NEAR(p.x, 0, 1e-5f);
        world.free(climber);
    }
}

TEST_F(Update, TheTwoSlidesDifferOnASlope) {
    scenery(test::ramp());
    struct Case {
        int response;
        Vector end;
    } cases[] = {
        // Falling straight down onto the slope: the plain slide runs down it...
        {kSlide, {0, 3.2078f, 1.7922f}},
        // ...the limited one may travel no further sideways than the fall did: not at all.
        {kSlideHorizontallyLimited, {0, 5 + 1.001f * std::sqrt(2.0f), 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.response);
        table.set(kMover, kScenery, {kPolygonMethod, c.response});
        Object& m = mover({0, 10, 5}, {0, 0, 5});
        update();
        expectNear(m.worldPosition(), c.end, 1e-3f);
        EXPECT_EQ(m.collisions.size(), 1u);
        world.free(m);
    }
}

TEST_F(Update, CornersStopOrGuideTheSlide) {
    table.set(kMover, kScenery, {kPolygonMethod, kSlide});
    scenery(test::wallZ());
    scenery(test::wallX());
    // Straight into the inside corner of two walls: it ends touching both.
    Object& m = mover({-5, 0, -5}, {5, 0, 5});
    update();
    expectNear(m.worldPosition(), {-1.001f, 0, -1.001f});
    EXPECT_EQ(m.collisions.size(), 2u);
    world.free(m);

    // Down and ahead into the corner of a wall and the floor, and sideways: along their crease.
    scenery(test::floorY());
    Object& n = mover({-8, 3, -5}, {-4, -3, 5});
    update();
    const Vector p = n.worldPosition();
    EXPECT_NEAR(p.y, 1.001f, 1e-4f);
    EXPECT_NEAR(p.z, -1.001f, 1e-4f);
    EXPECT_GT(p.x, -8);
    EXPECT_LE(p.x, -1.001f + 1e-4f);
}

TEST_F(Update, HittingABoxEdge) {
    Object& box = add(std::make_unique<Pivot>(), kScenery);
    box.setPosition({0, 0, 10});
    box.setScale({3, 3, 3});  // the box is in unscaled units
    box.reset();
    table.set(kMover, kScenery, {kBoxMethod, kStop});
    Object& m = mover({1.3f, 0, 5}, {1.3f, 0, 15});
    m.collisionRadius = 0.5f;
    update();
    ASSERT_EQ(m.collisions.size(), 1u);
    EXPECT_NEAR(m.collisions[0].time, 0.36f, 1e-5f);
    expectNear(m.collisions[0].normal, {0.6f, 0, -0.8f});
    expectNear(m.collisions[0].point, {1, 0, 9});
    // Stopped where it is 0.001 further off along the normal than at the contact.
    const Vector touching{1.3f, 0, 8.6f};
    EXPECT_NEAR((m.worldPosition() - touching).dot({0.6f, 0, -0.8f}), 0.001f, 1e-5f);
    EXPECT_NEAR(m.worldPosition().x, 1.3f, 1e-6f);
}

TEST_F(Update, AScaledMeshRecordsItsSurfaceAndTriangle) {
    auto model = std::make_unique<MeshModel>();
    buildCube(model->body());
    MeshModel& cube = static_cast<MeshModel&>(add(std::move(model), kScenery));
    cube.setPosition({0, 0, 10});
    cube.setScale({3, 3, 3});
    cube.reset();
    table.set(kMover, kScenery, {kPolygonMethod, kStop});
    Object& m = mover({1, 0, 0}, {1, 0, 20});
    update();
    expectNear(m.worldPosition(), {1, 0, 5.999f});
    ASSERT_EQ(m.collisions.size(), 1u);
    const Collision& hit = m.collisions[0];
    EXPECT_EQ(hit.surface, surfaceHandle(cube.body().surface(0)));
    EXPECT_EQ(hit.triangle, 0);
    expectNear(hit.point, {1, 0, 7});
    EXPECT_NEAR(hit.time, 0.3f, 1e-5f);
}

TEST_F(Update, AFastSphereNeverPassesAThinWall) {
    scenery(test::wallZ());
    for (int response : {kStop, kSlide}) {
        table.set(kMover, kScenery, {kPolygonMethod, response});
        for (float distance : {2.5f, 1e3f, 1e6f, 1e8f}) {
            SCOPED_TRACE(distance);
            Object& m = mover({0.3f, 0.2f, -1.5f}, {0.3f, 0.2f, -1.5f + distance});
            update();
            EXPECT_NEAR(m.worldPosition().z, -1.001f, 1e-3f);
            world.free(m);
        }
    }
}

TEST_F(Update, AMoverStartingInsideItsRadiusSinksNoFurther) {
    // A roof whose ridge runs along z at height 0 and a pyramid whose peak is at the origin: over
    // the ridge or the peak the sphere is inside no face's column, only near the edge or corner.
    const std::vector<test::Triangle3> roof = {{Vector{0, 0, -10}, {0, 0, 10}, {10, -10, 10}},
                                               {Vector{0, 0, -10}, {10, -10, 10}, {10, -10, -10}},
                                               {Vector{0, 0, -10}, {-10, -10, -10}, {-10, -10, 10}},
                                               {Vector{0, 0, -10}, {-10, -10, 10}, {0, 0, 10}}};
    const std::vector<test::Triangle3> pyramid = {{Vector{0, 0, 0}, {10, -10, 10}, {10, -10, -10}},
                                                  {Vector{0, 0, 0}, {10, -10, -10}, {-10, -10, -10}},
                                                  {Vector{0, 0, 0}, {-10, -10, -10}, {-10, -10, 10}},
                                                  {Vector{0, 0, 0}, {-10, -10, 10}, {10, -10, 10}}};
    struct Case {
        const char* what;
        std::vector<test::Triangle3> scenery;
        Vector from, to;
    } cases[] = {
        {"a hair inside the floor", test::floorY(), {0, 0.9999999f, 0}, {3, -1, 0}},
        {"half inside the floor", test::floorY(), {0, 0.5f, 0}, {0, -2, 1}},
        {"inside the ridge's radius", roof, {0, 0.99f, 0}, {0, -2, 1}},
        {"inside the peak's radius", pyramid, {0, 0.99f, 0}, {0.1f, -2, 0}},
    };
    table.set(kMover, kScenery, {kPolygonMethod, kSlide});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Object& ground = scenery(c.scenery);
        Object& m = mover(c.from, c.to);
        update();
        EXPECT_GE(m.worldPosition().y, c.from.y);
        EXPECT_FALSE(m.collisions.empty());
        world.free(m);
        world.free(ground);
    }
}

TEST_F(Update, WhatSweepsAndWhatDoesNot) {
    table.set(kMover, kScenery, {kSphereMethod, kStop});
    Object& ball = add(std::make_unique<Pivot>(), kScenery);
    ball.collisionRadius = 3;

    // Starting inside the ball: not stopped by it.
    Object& inside = mover({0, 0, 1}, {0, 0, 10});
    // A move of at most 0.000001 per axis goes back to where it was, with no sweep.
    Object& still = mover({0, 0, -4.5f}, {0.0000005f, 0, -4.5f});
    // A type with no table entries does not collide.
    Object& other = mover({0, 0, -10}, {0, 0, 10}, 7);
    update();
    expectNear(inside.worldPosition(), {0, 0, 10});
    EXPECT_TRUE(inside.collisions.empty());
    EXPECT_EQ(still.worldPosition(), (Vector{0, 0, -4.5f}));
    EXPECT_TRUE(still.collisions.empty());
    expectNear(other.worldPosition(), {0, 0, 10});
    EXPECT_TRUE(ball.collisions.empty());

    // Sphere against sphere: radius 1 + 3 from the centre.
    Object& m = mover({0, 0, -10}, {0, 0, 10});
    update();
    expectNear(m.worldPosition(), {0, 0, -4.001f});
    EXPECT_EQ(ball.collisions.size(), 1u);
}

TEST_F(Update, RecordsGivenToLaterObjectsAreDroppedAtTheirTurn) {
    table.set(kMover, kMover, {kSphereMethod, kStop});
    Object& first = mover({0, 0, 0}, {0, 0, 0});
    Object& second = mover({0, 0, 10}, {0, 0, 10});
    // The earlier one runs into the later one: the later one's own turn empties its list.
    first.setPosition({0, 0, 9});
    update();
    EXPECT_EQ(first.collisions.size(), 1u);
    EXPECT_EQ(second.collisions.size(), 0u);
    expectNear(first.worldPosition(), {0, 0, 7.999f});
    // The later one runs into the earlier one: both keep their record until the next update.
    second.setPosition({0, 0, 0});
    update();
    EXPECT_EQ(first.collisions.size(), 1u);
    EXPECT_EQ(first.collisions[0].entity, second.handle());
    EXPECT_EQ(second.collisions.size(), 1u);
    update();
    EXPECT_TRUE(first.collisions.empty());
    // Hiding an object forgets its records.
    second.setPosition({0, 0, 20});
    first.setPosition({0, 0, 20});
    update();
    ASSERT_EQ(first.collisions.size(), 1u);
    world.hide(first);
    EXPECT_TRUE(first.collisions.empty());
}

TEST_F(Update, VelocityAndTheNextSweepsStart) {
    Object& m = mover({0, 0, 0}, {4, 0, 0});
    update(2);
    expectNear(m.velocity, {2, 0, 0});
    EXPECT_EQ(m.elapsed, 2);
    m.setPosition({5, 0, 0});
    update(0);
    expectNear(m.velocity, {0, 0, 0});
    expectNear(m.previousWorld.v, {5, 0, 0});
}

TEST_F(Update, ANewCollisionTypeRefilesAndResets) {
    Object& a = mover({0, 0, 0}, {1, 0, 0});
    Object& b = mover({0, 0, 0}, {1, 0, 0});
    ASSERT_EQ(*world.objects().begin(), &a);
    world.setCollisionType(a, 5);
    EXPECT_EQ(*world.objects().begin(), &b);
    EXPECT_EQ(a.previousWorld.v, a.worldPosition());
    EXPECT_EQ(world.objectsOfType(kMover)->size(), 1u);
    EXPECT_EQ(world.objectsOfType(5)->size(), 1u);
    // Pick modes re-file without forgetting the past.
    world.setPickMode(b, 1, true);
    EXPECT_EQ(*world.objects().begin(), &a);
    EXPECT_EQ(b.previousWorld.v, (Vector{0, 0, 0}));
    EXPECT_EQ(world.pickables().size(), 1u);
    world.hide(b);
    EXPECT_EQ(world.pickables().size(), 0u);
    EXPECT_EQ(world.objectsOfType(kMover), nullptr);
}

}  // namespace
}  // namespace vexil::engine3d
