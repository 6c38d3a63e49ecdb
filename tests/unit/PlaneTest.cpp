// Infinite planes in the world's update and in picks: spheres come to rest on them from above
// and pass them from below; picks find them along rays coming down.
#include <gtest/gtest.h>

#include "engine3d/collide/Pick.h"
#include "engine3d/collide/WorldCollide.h"
#include "engine3d/collide/WorldUpdate.h"
#include "engine3d/geom/Quat.h"
#include "engine3d/kinds/Pivot.h"
#include "engine3d/kinds/Plane.h"
#include "tests/support/VectorExpect.h"

namespace vexil::engine3d {
namespace {

using test::expectNear;

constexpr int kBall = 1, kGround = 2;

// The world takes ownership of what the helpers add, so the references they return stay good while
// the fixture lives. The collision types matter only to updateWorld, which looks up pairs in the
// table; tests that call collideWith pass the shape and method directly.
class Planes : public testing::Test {
protected:
    PlaneModel& plane(const Vector& at) {
        auto& p = static_cast<PlaneModel&>(world.add(std::make_unique<PlaneModel>(4), nullptr));
        p.setPosition(at);
        world.setCollisionType(p, kGround);
        return p;
    }
    // A pivot has no surface of its own, so the ball meets the plane only through its collision
    // radius and type.
    Object& ball(const Vector& at, float radius) {
        Object& b = *world.add(std::make_unique<Pivot>(), nullptr).getObject();
        b.setPosition(at);
        b.collisionRadius = radius;
        world.setCollisionType(b, kBall);
        return b;
    }

    EntityRegistry live;
    World world{live};
    CollisionTable table;
};

TEST_F(Planes, AFallingSphereComesToRestOnThePlane) {
    PlaneModel& ground = plane({0, -2, 0});
    Object& b = ball({3, 5, 4}, 0.5f);
    table.set(kBall, kGround, {kPolygonMethod, kSlide});
    // Each step moves 1 down and 0.25 along x from wherever the last update left the ball. It
    // reaches y = -1 after six steps; the seventh would end at -2 and is stopped at -2 + 0.5 +
    // 0.001 = -1.499. The sideways part survives the slide, so x ends at 3 + 10 * 0.25 = 5.5.
    for (int step = 0; step < 10; ++step) {
        b.setPosition(b.position() + Vector{0.25f, -1, 0});
        updateWorld(world, table, 1);
    }
    expectNear(b.worldPosition(), {5.5f, -1.499f, 4}, 1e-3f);  // slid along, 0.001 above the surface
    ASSERT_FALSE(b.collisions.empty());
    EXPECT_EQ(b.collisions[0].entity, ground.handle());
    expectNear(b.collisions[0].normal, {0, 1, 0});
}

// A line is a start and a displacement, and time is the fraction travelled at contact. The sphere
// of radius 2 starts at y = 10 and touches when its centre is at y = 2, so 8 / 20 = 0.4. A miss
// must leave the time at 1, the whole move.
TEST_F(Planes, OnlyAMoveDownOntoTheTopHits) {
    PlaneModel& ground = plane({0, 0, 0});
    struct Case {
        const char* what;
        Line line;
        float radius;
        bool hit;
        float time;
    } cases[] = {
        {"down from above", {{0, 10, 0}, {0, -20, 0}}, 0, true, 0.5f},
        {"a sphere down from above", {{5, 10, -7}, {0, -20, 0}}, 2, true, 0.4f},
        {"slanting down", {{0, 4, 0}, {100, -8, 50}}, 0, true, 0.5f},
        {"up from below", {{0, -10, 0}, {0, 20, 0}}, 0, false, 1},
        {"level above", {{0, 1, 0}, {20, 0, 0}}, 0, false, 1},
        {"down, stopping short", {{0, 10, 0}, {0, -5, 0}}, 0, false, 1},
        {"down from below", {{0, -1, 0}, {0, -5, 0}}, 0, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CollisionState state;
        EXPECT_EQ(collideWith(c.line, c.radius, ground, ground.worldTransform(), kPolygonMethod, state), c.hit);
        EXPECT_NEAR(state.time, c.time, 1e-5f);
        if (c.hit) expectNear(state.normal, {0, 1, 0});
    }
}

TEST_F(Planes, ATiltedScaledPlaneHitsAlongItsOwnUp) {
    // Rolled -90 degrees its top faces +x; scale does not stretch the distance a sphere keeps.
    PlaneModel& wall = plane({-4, 0, 0});
    wall.setRotation(Quat::fromAngles(0, 0, -90 * 0.017453292f));
    wall.setScale({3, 3, 3});
    CollisionState state;
    // The surface is at x = -4, so a sphere of radius 1 touches with its centre at -3, after 0.3
    // of the 10 units. Had the scale of 3 stretched the radius, contact would come at x = -1 and
    // time 0.1.
    EXPECT_TRUE(collideWith({{0, 0, 0}, {-10, 0, 0}}, 1, wall, wall.worldTransform(), kPolygonMethod, state));
    EXPECT_NEAR(state.time, 0.3f, 1e-5f);
    expectNear(state.normal, {1, 0, 0});
}

TEST_F(Planes, APickDownFindsThePlane) {
    PlaneModel& ground = plane({0, 1, 0});
    world.setPickMode(ground, kPolygonMethod, true);
    PickRecord record;
    EXPECT_EQ(pick(world, {{3, 11, -2}, {0, -100, 0}}, 0, record), &ground);
    EXPECT_EQ(record.entity, ground.handle());
    expectNear(record.point, {3, 1, -2});
    expectNear(record.normal, {0, 1, 0});
    EXPECT_NEAR(record.time, 0.1f, 1e-5f);
    EXPECT_EQ(record.surface, 0u);
    // This line also crosses y = 1, but from below, so the pick finds nothing.
    EXPECT_EQ(pick(world, {{3, -11, -2}, {0, 100, 0}}, 0, record), nullptr);
}

}  // namespace
}  // namespace vexil::engine3d
