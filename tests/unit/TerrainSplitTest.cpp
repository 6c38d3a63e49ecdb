/*
 * Runs TerrainSplit over flat and random height fields and checks the mesh it leaves behind: its
 * size against the budget, its edges, what the view culls, where the detail goes and how vertices
 * morph. A field with its error tree built goes into run() with a frustum, an eye point, a budget
 * and a morph flag; the triangles that come out hold indices into the vertices. The tests reuse
 * one TerrainSplit for several runs, so each run has to replace the result of the one before.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

#include "engine3d/render/Frustum.h"
#include "engine3d/terrain/TerrainSplit.h"

namespace vexil::engine3d::terrain {
namespace {

// The fixed seed gives the same heights on each run. The error tree is built before the field is
// returned, as the tests hold it as const.
HeightField rugged(int size) {
    HeightField field(size);
    std::mt19937 random(7);
    for (int z = 0; z < size; ++z)
        for (int x = 0; x < size; ++x) field.setByte(x, z, uint8_t(random() % 256));
    field.ensureTree();
    return field;
}

// A frustum that holds everything.
Frustum everything() {
    Frustum f;
    // With a zero normal a plane gives the same value at every point, so no position can fall
    // outside.
    for (Plane& p : f.planes) p = {{0, 0, 0}, 1};
    return f;
}

// A 90 degree view from `eye` along +z, out to 1000 units, in terrain space.
Frustum lookingAlongZ(const Vector& eye) {
    // The 2 x 2 window at distance 1 reaches 1 to each side of the axis, which is 45 degrees each
    // way.
    Frustum f = Frustum::camera(2, 2, 1, 1000);
    return f.transformed(Transform{Matrix(), eye});
}

// Every triangle edge either lies on the border or is shared by exactly one other triangle,
// with no vertex on another triangle's edge (no cracks).
void expectNoCracks(const TerrainSplit& split, int size) {
    // Counts how many triangles use each edge. This suits only splits made with everything():
    // culled triangles would leave inner edges with a single user.
    std::map<std::pair<std::pair<int, int>, std::pair<int, int>>, int> edges;
    std::set<std::pair<int, int>> points;
    for (const SplitVertex& v : split.vertices()) points.insert({v.x, v.z});
    for (const SplitTriangle& t : split.triangles()) {
        for (int c = 0; c < 3; ++c) {
            const SplitVertex &a = split.vertices()[size_t(t.v[c])], &b = split.vertices()[size_t(t.v[(c + 1) % 3])];
            const std::pair p{a.x, a.z}, q{b.x, b.z};
            // Two neighbours run along their shared edge in opposite directions, so the smaller
            // end point goes first to give both the same key.
            ++edges[{std::min(p, q), std::max(p, q)}];
            // Only an edge whose middle is a grid point can have a vertex there: (0, 0) to (4, 4)
            // has (2, 2), but (0, 0) to (1, 1) has none.
            if ((a.x + b.x) % 2 == 0 && (a.z + b.z) % 2 == 0) {
                const std::pair mid{(a.x + b.x) / 2, (a.z + b.z) / 2};
                bool used = false;
                for (const SplitTriangle& u : split.triangles())
                    for (int k = 0; k < 3; ++k)
                        used |= split.vertices()[size_t(u.v[k])].x == mid.first &&
                                split.vertices()[size_t(u.v[k])].z == mid.second;
                ASSERT_FALSE(used) << "a vertex on the edge's middle at " << mid.first << "," << mid.second;
            }
        }
    }
    for (const auto& [edge, count] : edges) {
        // Both ends must share a coordinate that is 0 or the size. With size 64 an edge along x =
        // 64 is border, while one along x = 32 still needs two triangles.
        const bool border = (edge.first.first == edge.second.first && (edge.first.first % size) == 0) ||
                            (edge.first.second == edge.second.second && (edge.first.second % size) == 0);
        EXPECT_EQ(count, border ? 1 : 2);
    }
}

TEST(TerrainSplit, AFlatTerrainIsTwoTrianglesAtAnyDetail) {
    HeightField field(64);
    field.ensureTree();
    TerrainSplit split;
    for (int budget : {2, 100, 5000}) {
        // The four corners stay the only vertices however large the budget, since a flat field has
        // no error to split for.
        split.run(field, everything(), {32, 1, 32}, budget, false);
        EXPECT_EQ(split.triangles().size(), 2u);
        EXPECT_EQ(split.vertices().size(), 4u);
    }
}

TEST(TerrainSplit, NeverAboveTheBudgetAndWithoutCracksFromSeveralViews) {
    const HeightField field = rugged(64);
    TerrainSplit split;
    struct Case {
        Vector eye;
        int budget;
    } cases[] = {
        {{32, 2, 32}, 100}, {{0, 0.5f, 0}, 1000}, {{-50, 10, -50}, 333}, {{64, 1, 64}, 4000}, {{10, 0, 60}, 7}};
    for (const Case& c : cases) {
        split.run(field, everything(), c.eye, c.budget, false);
        const size_t count = split.triangles().size();
        EXPECT_LE(count, size_t(c.budget));
        // Splits stop at the first that would pass the budget, forced splits included.
        EXPECT_GE(count + 16, size_t(c.budget)) << "the budget is nearly used up on a rugged terrain";
        expectNoCracks(split, 64);
    }
}

TEST(TerrainSplit, CullingDropsWhatTheViewCannotSee) {
    const HeightField field = rugged(64);
    TerrainSplit split;
    // Standing at the near edge looking in: everything ahead stays, nothing behind is made.
    split.run(field, lookingAlongZ({32, 0.5f, -1}), {32, 0.5f, -1}, 1000, false);
    EXPECT_GT(split.triangles().size(), 500u);
    // Looking away from it.
    split.run(field, lookingAlongZ({32, 0.5f, 70}), {32, 0.5f, 70}, 1000, false);
    // The eye at z = 70 is past the field's end at 64 and looks further away, so even the two root
    // triangles must go.
    EXPECT_EQ(split.triangles().size(), 0u);
}

TEST(TerrainSplit, DetailGoesNearestTheCameraFirst) {
    const HeightField field = rugged(64);
    TerrainSplit split;
    split.run(field, everything(), {8, 0.5f, 8}, 200, false);
    int nearCorner = 0, farCorner = 0;
    // The near corner is a quarter of the field, so evenly spread vertices would give about one
    // near for three far. The check asks for more than three near for each far one.
    for (const SplitVertex& v : split.vertices()) (v.x < 32 && v.z < 32 ? nearCorner : farCorner) += 1;
    EXPECT_GT(nearCorner, 3 * farCorner);
}

TEST(TerrainSplit, MorphingPullsTheNewestVerticesTowardTheSurfaceTheyReplaced) {
    const HeightField field = rugged(32);
    TerrainSplit split;
    split.run(field, everything(), {16, 1, 16}, 400, true);
    const auto vertices = split.vertices();
    // The morphing vertices are the last m in the list, a quarter of the triangle count: 400
    // triangles give m = 100.
    const size_t m = std::min(split.triangles().size() / 4, vertices.size());
    ASSERT_GT(m, 2u);
    const size_t first = vertices.size() - m;
    for (size_t i = 0; i < vertices.size(); ++i) {
        const SplitVertex& v = vertices[i];
        // With 300 vertices and m = 100, s is 0 up to vertex 200, 0.5 at 250 and 0.99 at 299, so
        // the newest vertex is shown almost at its morphStart.
        const float s = i < first ? 0 : float(i - first) / float(m);
        EXPECT_NEAR(v.shownHeight, v.height + s * (v.morphStart - v.height), 1e-6) << i;
    }
    // The same split run again without morphing must show the exact heights, with nothing left
    // from the morphed run.
    split.run(field, everything(), {16, 1, 16}, 400, false);
    for (const SplitVertex& v : split.vertices()) ASSERT_EQ(v.shownHeight, v.height);
}

}  // namespace
}  // namespace vexil::engine3d::terrain
