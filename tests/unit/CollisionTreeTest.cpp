/*
 * Builds bodies of known geometry and checks the collision tree made from them, then the tests of
 * mesh against mesh and triangle against triangle. Indices from `leaves()` lead into `nodes()`,
 * `leafTriangles()` gives indices into `triangles()`, and `corner()` turns such a record into a
 * position; the tree cases follow that chain back to the geometry they put in. Traversals are held
 * against a plain loop over the leaves, and the tabled intersection cases also run with their two
 * sides swapped.
 */
#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <set>

#include "engine3d/mesh/CollisionTree.h"
#include "engine3d/mesh/MeshesIntersect.h"
#include "engine3d/mesh/Primitives.h"
#include "tests/unit/MeshTestSupport.h"

namespace vexil::engine3d {
namespace {

// Small triangles whose centroids lie at `centre(i)`, added in a shuffled order.
template <class Centre>
void row(MeshBody& body, int count, Centre centre) {
    // Shuffling keeps the order of adding from matching the order in space, so leaves can only
    // come out right if the tree sorts. The fixed seed repeats the same order on each run.
    std::vector<int> order(static_cast<size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    Surface& surface = body.createSurface({});
    for (int i : order) {
        const Vector c = centre(i);
        // Taken before the vertices go in, so the triangle's indices are base, base + 1 and base +
        // 2. The cast limits a surface to 16-bit indices.
        const auto base = uint16_t(surface.vertexCount());
        // The offsets reach from -0.25 to 0.25 on each axis, so the triangle's box is centred on
        // `c`. The shape is the same for each `i`, so the triangles sort along an axis just as
        // their centres do.
        surface.addVertex(at(c - Vector{0.25f, 0.25f, 0.25f}));
        surface.addVertex(at(c + Vector{0.25f, 0.25f, 0.25f}));
        surface.addVertex(at(c + Vector{0.25f, -0.25f, 0}));
        surface.addTriangle({{base, uint16_t(base + 1), uint16_t(base + 2)}});
    }
}

// The `i` of `row` of each triangle of a leaf (the x of its centre).
std::set<int> leafContents(const CollisionTree& tree, uint32_t leaf) {
    std::set<int> found;
    for (uint32_t t : tree.leafTriangles(tree.nodes()[leaf])) {
        // Corner 0 was placed at x = i - 0.25, so for i = 12 it reads 11.75 and adding 0.25 gives
        // 12 back. Rounding absorbs float error before the cast.
        found.insert(int(std::lround(tree.corner(tree.triangles()[t], 0).x + 0.25f)));
    }
    return found;
}

// Both ends are included: range(0, 9) holds ten values.
std::set<int> range(int first, int last) {
    std::set<int> out;
    for (int i = first; i <= last; ++i) out.insert(i);
    return out;
}

// Lists of more than 16 triangles split at half by centroid along the longest axis, left
// first; when extents tie, y wins over z and x, and z over x.
TEST(CollisionTree, SplitsByCentroidAlongTheLongestAxis) {
    struct Case {
        const char* layout;
        Vector (*centre)(int);
    };
    const Case cases[] = {
        {"along x",
         [](int i) {
             return Vector{float(i), 0, 0};
         }},
        {"x and y tie",
         [](int i) {
             return Vector{float(i), float(39 - i), 0};
         }},
        {"x and z tie",
         [](int i) {
             return Vector{float(i), 0, float(39 - i)};
         }},
    };
    // 40 triangles split into 20 and 20, then each half into 10 and 10, which fit in a leaf,
    // giving four leaves. In the tied layouts y or z is 39 - i, so the low side of the winning
    // axis holds the high values of `i` and the first leaf is 30 to 39. Had x won the tie, the
    // order would be that of the first row.
    const std::set<int> expected[3][4] = {
        {range(0, 9), range(10, 19), range(20, 29), range(30, 39)},
        {range(30, 39), range(20, 29), range(10, 19), range(0, 9)},
        {range(30, 39), range(20, 29), range(10, 19), range(0, 9)},
    };
    for (int c = 0; c < 3; ++c) {
        SCOPED_TRACE(cases[c].layout);
        MeshBody body;
        row(body, 40, cases[c].centre);
        const CollisionTree& tree = body.collisionTree();
        // Stops the test here on a mismatch, because the loop below indexes four leaves.
        ASSERT_EQ(tree.leaves().size(), 4u);
        for (size_t leaf = 0; leaf < 4; ++leaf) EXPECT_EQ(leafContents(tree, tree.leaves()[leaf]), expected[c][leaf]);
    }
}

// Every triangle sits in exactly one leaf of at most 16, every box bounds what is below it, and
// the records point back at their surface and index.
TEST(CollisionTree, HoldsEveryTriangleOnceUnderBoundingBoxes) {
    MeshBody body;
    buildSphere(body, 12);
    buildCylinder(body, 9, true);
    const CollisionTree& tree = body.collisionTree();
    size_t total = 0;
    for (size_t s = 0; s < body.surfaceCount(); ++s) total += body.surface(s).triangleCount();
    ASSERT_EQ(tree.triangles().size(), total);
    // One counter for each triangle record. At the end a 0 would be a triangle lost by the splits
    // and a 2 one held by two leaves.
    std::vector<int> seen(total);
    for (uint32_t leaf : tree.leaves()) {
        const CollisionTree::Node& node = tree.nodes()[leaf];
        EXPECT_LE(node.count, CollisionTree::kLeafSize);
        for (uint32_t t : tree.leafTriangles(node)) {
            ++seen[t];
            for (int corner = 0; corner < 3; ++corner) {
                const Vector p = tree.corner(tree.triangles()[t], corner);
                // A box made of a single point overlaps the leaf's box just when the point is
                // within it, faces included, so the overlap test serves as a containment test.
                EXPECT_TRUE(CollisionTree::overlaps(node.box, Box(p, p)));
            }
        }
    }
    EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](int n) { return n == 1; }));
    for (const CollisionTree::Node& node : tree.nodes()) {
        if (node.isLeaf()) continue;
        for (int child : {node.left, node.right}) {
            const Box& box = tree.nodes()[size_t(child)].box;
            // Growing a copy of the parent's box by the child's leaves it unchanged only if the
            // child was already inside.
            Box grown = node.box;
            grown.grow(box);
            EXPECT_EQ(grown, node.box);
        }
    }
    EXPECT_EQ(tree.rootBox(), body.boundingBox());
    // The last record shows that `index` counts within its surface and not over the whole body: it
    // equals surface 2's own triangle count less one.
    const CollisionTriangle& last = tree.triangles().back();
    EXPECT_EQ(last.surface, 2u);
    EXPECT_EQ(last.index, body.surface(2).triangleCount() - 1);
    const Triangle& source = body.surface(2).triangles().back();
    EXPECT_EQ(tree.corner(last, 1), body.surface(2).vertices()[source.v[1]].position);
}

TEST(CollisionTree, RebuiltOnlyWhenTheGeometryChanged) {
    MeshBody body;
    buildCube(body);
    const CollisionTree* first = &body.collisionTree();
    // A normal has no part in collision, so the same tree must be handed out again.
    body.surface(0).setNormal(0, {1, 1, 1});
    EXPECT_EQ(&body.collisionTree(), first);
    // Moving a corner from the cube's side out to x = -5 has to show in the root box. The tree is
    // fetched anew here, as `first` may no longer be valid.
    body.surface(0).setPosition(0, {-5, 1, -1});
    EXPECT_EQ(body.collisionTree().rootBox().a.x, -5);
    // Triangles with a corner past the vertex list are left out.
    body.surface(0).addTriangle({{0, 1, 24}});
    // The added triangle names vertex 24, one past the last, so the count stays at the cube's 12.
    EXPECT_EQ(body.collisionTree().triangles().size(), 12u);
    MeshBody empty;
    // A body without triangles still yields one leaf with an empty box, so there is a root to
    // start from.
    EXPECT_TRUE(empty.collisionTree().rootBox().isEmpty());
    EXPECT_TRUE(empty.collisionTree().leaves().size() == 1);
}

// The visitors find exactly the leaves a brute-force test over the leaf list finds.
TEST(CollisionTree, VisitorsMatchBruteForce) {
    MeshBody body;
    buildSphere(body, 20);
    const CollisionTree& tree = body.collisionTree();
    std::mt19937 random(3);
    std::uniform_real_distribution<float> coordinate(-1.5f, 1.5f);
    auto point = [&] { return Vector{coordinate(random), coordinate(random), coordinate(random)}; };
    for (int round = 0; round < 50; ++round) {
        Box query;
        // After the first point both corners of the box coincide, so the second call makes a query
        // of 0.3 by 0.2 by 0.1.
        query.grow(point());
        query.grow(query.a + Vector{0.3f, 0.2f, 0.1f});
        std::set<const CollisionTree::Node*> visited, expected;
        tree.forEachLeaf(query, [&](const CollisionTree::Node& leaf) { visited.insert(&leaf); });
        for (uint32_t leaf : tree.leaves()) {
            if (CollisionTree::overlaps(tree.nodes()[leaf].box, query)) expected.insert(&tree.nodes()[leaf]);
        }
        EXPECT_EQ(visited, expected);

        // A Line is a start and a displacement, not two end points.
        const Line line{point(), point() - point()};
        // The zero leaves z unpadded, so the axes must be widened separately. The expected set
        // grows each leaf's box by the radii on both sides and tests the bare segment against it.
        const Vector radii{0.05f, 0.1f, 0};
        visited.clear();
        expected.clear();
        tree.forEachLeafAlong(line, radii, [&](const CollisionTree::Node& leaf) { visited.insert(&leaf); });
        for (uint32_t leaf : tree.leaves()) {
            const Box& b = tree.nodes()[leaf].box;
            if (CollisionTree::segmentMeets(line, Box(b.a - radii, b.b + radii))) expected.insert(&tree.nodes()[leaf]);
        }
        EXPECT_EQ(visited, expected);
    }
}

// The segment ends at start plus displacement: from x = -1, a displacement of 0.5 ends at -0.5 and
// misses, while 1 ends at 0 on the face and counts. In the last case y stays within the box only
// for the first half of the way, when x is at most -0.5, so the two ranges never coincide.
TEST(CollisionTree, SegmentMeetsBoxes) {
    const Box box({0, 0, 0}, {1, 1, 1});
    const struct {
        Line line;
        bool meets;
    } cases[] = {
        {{{-1, 0.5f, 0.5f}, {2, 0, 0}}, true},      // through
        {{{-1, 0.5f, 0.5f}, {0.5f, 0, 0}}, false},  // stops short
        {{{-1, 0.5f, 0.5f}, {1, 0, 0}}, true},      // ends on the face
        {{{0.5f, 0.5f, 0.5f}, {0, 0, 0}}, true},    // a point inside
        {{{2, 0.5f, 0.5f}, {0, 1, 0}}, false},      // parallel outside
        {{{-1, -1, 0.5f}, {3, 3, 0}}, true},        // diagonal
        {{{-1, 0, 0.5f}, {1, 2, 0}}, false},        // passes by a corner
    };
    for (const auto& c : cases) EXPECT_EQ(CollisionTree::segmentMeets(c.line, box), c.meets);
}

// A cube model placed in the world. Its sides lie 1 from its centre at scale 1, and yaw is in
// radians.
struct Placed {
    MeshModel model;
    explicit Placed(const Vector& position, float yaw = 0, float scale = 1) {
        buildCube(model.body());
        model.setPosition(position);
        model.setRotation(Quat::fromAngles(0, yaw, 0));
        model.setScale({scale, scale, scale});
    }
};

// Unturned cubes touch at a distance of 2. Turned by 45 degrees, a cube reaches out 1.414 instead
// of 1, so the limit is about 2.414: 2.3 meets and 2.5 does not. Only surfaces count, so a
// half-size cube wholly inside the other does not intersect it.
TEST(MeshesIntersect, TouchingCrossingApartAndNested) {
    const struct {
        const char* name;
        Vector position;
        float yaw, scale;
        bool intersect;
    } cases[] = {
        {"apart", {3, 0, 0}, 0, 1, false},
        {"just apart", {2.001f, 0, 0}, 0, 1, false},
        {"touching faces", {2, 0, 0}, 0, 1, true},
        {"overlapping", {1, 0.5f, 0}, 0, 1, true},
        {"turned, corner in", {2.3f, 0, 0}, 0.7853982f, 1, true},
        {"turned, corner short", {2.5f, 0, 0}, 0.7853982f, 1, false},
        {"inside without crossing", {0, 0, 0}, 0, 0.5f, false},
        {"apart along z", {0, 0, 2.5f}, 0, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Placed a({0, 0, 0}), b(c.position, c.yaw, c.scale);
        EXPECT_EQ(meshesIntersect(a.model, b.model), c.intersect);
        EXPECT_EQ(meshesIntersect(b.model, a.model), c.intersect);
    }
    MeshModel empty;
    Placed cube({0, 0, 0});
    EXPECT_FALSE(meshesIntersect(empty, cube.model));
}

TEST(MeshesIntersect, TrianglesCrossWhenAnEdgeMeetsTheOtherInside) {
    // Lies in the plane y = 0 and covers x >= 0, z >= 0, x + z <= 4. The first case crosses that
    // plane at (1, 0, 1), inside as 1 + 1 <= 4; the second at (5, 0, 5), outside. The sixth meets
    // it only at (2, 0, 2), right on the slanted edge, so contact on the boundary counts.
    const Vector flat[3] = {{0, 0, 0}, {0, 0, 4}, {4, 0, 0}};
    const struct {
        Vector other[3];
        bool intersect;
    } cases[] = {
        {{{1, -1, 1}, {1, 1, 1}, {2, 1, 1}}, true},     // pierces
        {{{5, -1, 5}, {5, 1, 5}, {6, 1, 5}}, false},    // through the plane, outside
        {{{1, 0, 1}, {1, 1, 1}, {2, 1, 1}}, true},      // a corner on the face
        {{{1, 0.5f, 1}, {1, 1, 1}, {2, 1, 1}}, false},  // above
        {{{1, 0, 1}, {2, 0, 1}, {1, 0, 2}}, false},     // coplanar, inside: no edge crosses
        {{{2, -1, 2}, {2, 1, 2}, {10, 1, 2}}, true},    // edge of `flat` through the other
        {{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, false},     // degenerate
    };
    for (const auto& c : cases) {
        EXPECT_EQ(trianglesIntersect(flat, c.other), c.intersect);
        EXPECT_EQ(trianglesIntersect(c.other, flat), c.intersect);
    }
}

}  // namespace
}  // namespace vexil::engine3d
