/*
 * Sweeps rays and a sphere down onto small terrains and compares the contact time and normal left
 * in the CollisionState with values worked out from the height field. Each sweep gets a fresh
 * CollisionState, so no earlier contact limits it. One test places the terrain with a scaled and
 * moved Transform, the other leaves it in its own space.
 */
#include <gtest/gtest.h>

#include <random>

#include "engine3d/collide/WorldCollide.h"
#include "engine3d/terrain/Terrain.h"

namespace vexil::engine3d {
namespace {

TEST(TerrainCollide, RaysDownMeetEveryGridPointAtItsHeightAndVisitFewTriangles) {
    Terrain terrain(16);
    std::mt19937 random(5);
    for (int z = 0; z < 16; ++z)
        for (int x = 0; x < 16; ++x) terrain.field().setByte(x, z, uint8_t(random() % 256));
    // Placed as an entity would be: 2 units per cell, 30 high, 100 units left.
    const Transform placed{Matrix{{2, 0, 0}, {0, 30, 0}, {0, 0, 2}}, {-100, 0, 0}};
    for (int z = 1; z < 16; ++z) {
        for (int x = 1; x < 16; ++x) {
            // Grid point x = 3 stands at -100 + 2 * 3 = -94. The ray falls from 50 to -50, so
            // heights 30 to 0 are met at times 0.2 to 0.5.
            const Line ray{{-100 + 2.0f * x, 50, 2.0f * z}, {0, -100, 0}};
            CollisionState state;
            // The counter runs on from sweep to sweep, so only the difference belongs to this ray.
            const int64_t before = sweptTriangleCount();
            ASSERT_TRUE(terrain.collide(ray, 0, state, placed)) << x << "," << z;
            EXPECT_LE(sweptTriangleCount() - before, 16) << "the walk skips nodes the ray misses";
            EXPECT_NEAR(ray.at(state.time).y, 30 * terrain.field().heightAt(x, z), 1e-3) << x << "," << z;
            EXPECT_GT(state.normal.y, 0) << "the surface faces up";
        }
    }
}

TEST(TerrainCollide, ASphereComesToRestOnASlope) {
    Terrain terrain(8);
    for (int z = 0; z < 8; ++z)
        for (int x = 0; x < 8; ++x) terrain.field().setByte(x, z, uint8_t(32 * x));
    // Unscaled: the slope rises 32 / 255 per unit of x, its normal (-s, 1, 0) normalised.
    const float s = 32.0f / 255;
    // x = 3.5 is well inside the ramp, away from the last cell, where the heights drop back to the
    // wrapped column 0.
    const Line drop{{3.5f, 5, 4}, {0, -10, 0}};
    CollisionState state;
    ASSERT_TRUE(terrain.collide(drop, 0.5f, state, Transform()));
    const Vector centre = drop.at(state.time);
    const float surface = 3.5f * s;
    // The centre is 0.5 from the slope along its normal, which is 0.5 * sqrt(1 + s * s) straight
    // up: about 0.439 + 0.504 = 0.943.
    EXPECT_NEAR(centre.y, surface + 0.5f * std::sqrt(1 + s * s), 1e-4);
    EXPECT_NEAR(state.normal.x, -s / std::sqrt(1 + s * s), 1e-4);
    // Past the edge of the field nothing is hit.
    CollisionState outside;
    EXPECT_FALSE(terrain.collide({{20, 5, 4}, {0, -10, 0}}, 0.5f, outside, Transform()));
}

}  // namespace
}  // namespace vexil::engine3d
