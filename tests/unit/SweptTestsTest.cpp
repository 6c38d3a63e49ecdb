#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "CollisionFixtures.h"
#include "engine3d/collide/SweptTests.h"
#include "engine3d/collide/WorldCollide.h"
#include "engine3d/geom/Angles.h"
#include "engine3d/kinds/Pivot.h"

namespace vexil::engine3d {
namespace {

using test::expectNear;

// A sweep and what it should find (time 1 and no normal for a miss).
struct SweepCase {
    const char* what;
    Vector start, move;
    float radius;
    bool hits;
    float time;
    Vector normal;
};

// The triangle (-1,1,0), (1,1,0), (1,-1,0): its front faces -z, its right edge runs down x = 1,
// its hypotenuse along x + y = 0.
const Vector kV0{-1, 1, 0}, kV1{1, 1, 0}, kV2{1, -1, 0};

TEST(SweptTests, SphereAgainstTriangleFaceEdgeAndCorner) {
    const SweepCase cases[] = {
        {"face", {0.5f, 0, -5}, {0, 0, 10}, 0.5f, true, 0.45f, {0, 0, -1}},
        {"ray on the face", {0.5f, 0, -5}, {0, 0, 10}, 0, true, 0.5f, {0, 0, -1}},
        // Across the right edge the sphere meets it when 0.5 off x = 1 and sqrt(0.75) before z = 0.
        {"edge", {1.5f, 0, -5}, {0, 0, 10}, 1, true, (5 - std::sqrt(0.75f)) / 10, {0.5f, 0, -std::sqrt(0.75f)}},
        // Beyond the top right corner (1, 1) by (0.6, 0.6): the corner itself, sqrt(0.28) before z = 0.
        {"corner", {1.6f, 1.6f, -5}, {0, 0, 10}, 1, true, (5 - std::sqrt(0.28f)) / 10, {0.6f, 0.6f, -std::sqrt(0.28f)}},
        {"ray past the edge", {1.5f, 0, -5}, {0, 0, 10}, 0, false, 1, {}},
        {"from behind", {0.5f, 0, 5}, {0, 0, -10}, 0.5f, false, 1, {}},
        {"moving along the face", {0.5f, 0, -0.5f}, {1, 0, 0}, 0.5f, false, 1, {}},
        {"stops short", {0.5f, 0, -5}, {0, 0, 4}, 0.5f, false, 1, {}},
        {"far off", {5, 5, -5}, {0, 0, 10}, 1, false, 1, {}},
        // Starting a hair or more inside the radius (rounding, an earlier move) and moving closer
        // touches at once, so the sphere sinks no further; moving away it is free.
        {"a hair inside the face", {0.5f, 0, -0.4999999f}, {0, 1, 1}, 0.5f, true, 0, {0, 0, -1}},
        {"half inside the face", {0.5f, 0, -0.25f}, {0, 0, 1}, 0.5f, true, 0, {0, 0, -1}},
        {"inside the face's radius, leaving", {0.5f, 0, -0.25f}, {0, 0, -1}, 0.5f, false, 1, {}},
        {"just behind the face", {0.5f, 0, 0.01f}, {0, 0, 1}, 0.5f, false, 1, {}},
        {"inside the edge's radius",
         {1.3f, 0, -0.2f},
         {-1, 0, 1},
         0.5f,
         true,
         0,
         {0.3f / std::sqrt(0.13f), 0, -0.2f / std::sqrt(0.13f)}},
        {"inside the corner's radius",
         {1.2f, 1.2f, -0.2f},
         {-1, -1, 1},
         0.5f,
         true,
         0,
         {0.57735f, 0.57735f, -0.57735f}},
    };
    for (const SweepCase& c : cases) {
        SCOPED_TRACE(c.what);
        CollisionState state;
        EXPECT_EQ(sweepTriangle({c.start, c.move}, c.radius, kV0, kV1, kV2, state), c.hits);
        EXPECT_NEAR(state.time, c.time, 1e-5f);
        expectNear(state.normal, c.normal);
        EXPECT_EQ(state.triangle, -1);
    }
}

TEST(SweptTests, SphereAgainstSphere) {
    struct Case {
        const char* what;
        Vector start, move;
        bool hits;
        float time;
        Vector normal;
    } cases[] = {
        {"head on", {0, 0, -10}, {0, 0, 20}, true, 0.4f, {0, 0, -1}},
        {"grazing from above", {0, 2, -10}, {0, 0, 20}, true, 0.5f, {0, 1, 0}},
        {"passing by", {0, 2.5f, -10}, {0, 0, 20}, false, 1, {}},
        {"starting inside", {0, 0, -1}, {0, 0, 20}, false, 1, {}},
        {"moving away", {0, 0, -3}, {0, 0, -20}, false, 1, {}},
        {"not moving", {0, 0, -2}, {}, false, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CollisionState state;
        EXPECT_EQ(sweepSphere({c.start, c.move}, 2, {}, state), c.hits);
        EXPECT_NEAR(state.time, c.time, 1e-5f);
        expectNear(state.normal, c.normal);
    }
}

TEST(SweptTests, EqualTimesReplaceForPolygonsAndBoxesOnly) {
    const Line line{{0.5f, 0, -5}, {0, 0, 10}};
    CollisionState state;
    state.time = 0.5f;
    state.triangle = 7;
    EXPECT_TRUE(sweepTriangle(line, 0, kV0, kV1, kV2, state));
    EXPECT_EQ(state.triangle, -1);
    EXPECT_TRUE(sweepBox(line, 0, {{-1, -1, 0}, {1, 1, 1}}, state));
    // The sphere that the line first touches at 0.5 does not replace a contact at 0.5.
    EXPECT_FALSE(sweepSphere(line, 1, {0.5f, 0, 1}, state));
    state.time = 0.49f;
    EXPECT_FALSE(sweepTriangle(line, 0, kV0, kV1, kV2, state));
}

TEST(SweptTests, SphereAgainstBox) {
    const Box box{{-1, -1, -1}, {1, 1, 1}};
    const SweepCase cases[] = {
        {"front face", {0, 0, -5}, {0, 0, 10}, 0.5f, true, 0.35f, {0, 0, -1}},
        {"top face from above", {0.9f, 5, 0.9f}, {0, -10, 0}, 0, true, 0.4f, {0, 1, 0}},
        {"right face", {5, 0, 0}, {-10, 0, 0}, 1, true, 0.3f, {1, 0, 0}},
        // The edge at x = 1, z = -1: met 0.3 off in x, so 0.4 before it in z.
        {"front right edge", {1.3f, 0, -5}, {0, 0, 10}, 0.5f, true, 0.36f, {0.6f, 0, -0.8f}},
        {"corner",
         {1.3f, 1.3f, -5},
         {0, 0, 10},
         0.5f,
         true,
         (5 - 1 - std::sqrt(0.07f)) / 10,
         {0.6f, 0.6f, -std::sqrt(0.07f) / 0.5f}},
        {"ray past the edge", {1.3f, 0, -5}, {0, 0, 10}, 0, false, 1, {}},
        {"ray from inside", {0, 0, 0}, {0, 0, 10}, 0, false, 1, {}},
        {"inside the front face's radius", {0, 0, -1.3f}, {0, 0, 1}, 0.5f, true, 0, {0, 0, -1}},
    };
    for (const SweepCase& c : cases) {
        SCOPED_TRACE(c.what);
        CollisionState state;
        EXPECT_EQ(sweepBox({c.start, c.move}, c.radius, box, state), c.hits);
        EXPECT_NEAR(state.time, c.time, 1e-5f);
        expectNear(state.normal, c.normal);
    }
}

TEST(SweptTests, BoxesAndSpheresFollowTheTargetsTransform) {
    // Turned left and scaled by 2: the box's local +z end (at 2) faces world -x, scale left out.
    Pivot target;
    target.collisionBox = {{-1, -1, -1}, {1, 1, 2}};
    target.collisionRadius = 3;
    target.setRotation(Quat::fromAngles(0, radians(90), 0));
    target.setScale({2, 2, 2});
    target.setPosition({0, 10, 0});
    const Transform& placed = target.worldTransform();

    CollisionState state;
    EXPECT_TRUE(collideWith({{-5, 10, 0}, {10, 0, 0}}, 0, target, placed, 3, state));
    EXPECT_NEAR(state.time, 0.3f, 1e-5f);
    expectNear(state.normal, {-1, 0, 0});

    state.reset();
    EXPECT_TRUE(collideWith({{0, 0, 0}, {0, 20, 0}}, 1, target, placed, 1, state));
    EXPECT_NEAR(state.time, 0.3f, 1e-5f);
    expectNear(state.normal, {0, -1, 0});

    for (int never : {0, 2, 4, -1}) {
        state.reset();
        EXPECT_FALSE(collideWith({{0, 0, 0}, {0, 20, 0}}, 1, target, placed, never, state)) << never;
    }
}

TEST(SweptTests, RaysThroughSharedEdgesAndCornersMeetTheMesh) {
    // Rolling ground far from the origin, two triangles a cell, as terrain and levels are made:
    // a ray down through a corner or an edge that triangles share meets one of them.
    auto ground = [](float x, float z) { return Vector{x, 2 * std::sin(x * 0.3f) * std::cos(z * 0.25f), z}; };
    std::vector<std::array<Vector, 3>> triangles;
    for (float z = -48; z < -42; ++z)
        for (float x = -33; x < -27; ++x) {
            const Vector p00 = ground(x, z), p10 = ground(x + 1, z), p01 = ground(x, z + 1), p11 = ground(x + 1, z + 1);
            triangles.push_back({p01, p11, p10});
            triangles.push_back({p01, p10, p00});
        }
    int misses = 0;
    for (float z = -47; z <= -43; z += 0.5f)
        for (float x = -32; x <= -28; x += 0.5f) {
            CollisionState state;
            bool hit = false;
            for (const auto& t : triangles)
                hit |= sweepTriangle({{x, 50, z}, {0, -100, 0}}, 0, t[0], t[1], t[2], state);
            if (!hit) ++misses;
            // At the corners the mesh has the ground's own height.
            if (x == std::floor(x) && z == std::floor(z)) {
                EXPECT_NEAR(50 - 100 * state.time, ground(x, z).y, 1e-4f) << x << ", " << z;
            }
        }
    EXPECT_EQ(misses, 0);
}

TEST(SweptTests, AFastSphereNeverPassesAThinWall) {
    // A wall of no thickness at z = 0, whatever the speed.
    for (float distance : {2.0f, 100.0f, 1e4f, 1e6f, 1e8f}) {
        SCOPED_TRACE(distance);
        CollisionState state;
        const Line line{{0.2f, 0.3f, -2}, {0, 0, distance}};
        ASSERT_TRUE(sweepTriangle(line, 0.5f, kV0, kV1, kV2, state));
        EXPECT_NEAR(line.at(state.time).z, -0.5f, 1e-4f);
        state.reset();
        ASSERT_TRUE(sweepTriangle(line, 0, kV0, kV1, kV2, state));
        EXPECT_NEAR(line.at(state.time).z, 0, 1e-4f);
    }
}

}  // namespace
}  // namespace vexil::engine3d
