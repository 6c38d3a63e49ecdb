/*
 * Checks the generated cube, sphere, cylinder and cone against known geometry. Tables of cases
 * pass through build(), which makes a fresh body for a kind, a segment count and a solid flag; the
 * tests then compare counts, chosen vertices, triangle winding and the sphere's seam. The tables
 * address vertices by index, so they also pin the order in which the builders emit them.
 */
#include <cmath>

#include "engine3d/mesh/Primitives.h"
#include "tests/unit/MeshTestSupport.h"

namespace vexil::engine3d {
namespace {

enum class Kind { Cube, Sphere, Cylinder, Cone };

// The cube ignores both segments and solid, and the sphere ignores solid, so table rows may hold
// any value there.
std::unique_ptr<MeshBody> build(Kind kind, int segments, bool solid) {
    auto body = std::make_unique<MeshBody>();
    switch (kind) {
        case Kind::Cube: buildCube(*body); break;
        case Kind::Sphere: buildSphere(*body, segments); break;
        case Kind::Cylinder: buildCylinder(*body, segments, solid); break;
        case Kind::Cone: buildCone(*body, segments, solid); break;
    }
    return body;
}

struct Counts {
    Kind kind;
    int segments;
    bool solid;
    std::vector<std::pair<size_t, size_t>> surfaces;  // vertices, triangles
};

TEST(MeshPrimitives, SurfaceVertexAndTriangleCounts) {
    // A sphere of s segments has n = 2s divisions: n vertices at each pole and n + 1 on each of
    // the s - 1 rings, with 2n(s - 1) triangles. For s = 8 that is 16 + 7 * 17 + 16 = 151 and 32 *
    // 7 = 224. A cylinder's side has 2(n + 1) vertices and its two ends n each; a cone's side has
    // n tips and n + 1 ring vertices. Each flat end of n corners takes n - 2 triangles.
    const Counts cases[] = {
        {Kind::Cube, 0, true, {{24, 12}}},
        // Four top vertices, one ring of five, four bottom ones.
        {Kind::Sphere, 2, true, {{13, 8}}},
        {Kind::Sphere, 3, true, {{26, 24}}},
        {Kind::Sphere, 8, true, {{151, 224}}},
        {Kind::Sphere, 100, true, {{20299, 39600}}},
        {Kind::Cylinder, 3, true, {{8, 6}, {6, 2}}},
        {Kind::Cylinder, 8, true, {{18, 16}, {16, 12}}},
        {Kind::Cylinder, 8, false, {{18, 16}}},
        {Kind::Cone, 3, true, {{7, 3}, {3, 1}}},
        {Kind::Cone, 8, true, {{17, 8}, {8, 6}}},
        {Kind::Cone, 8, false, {{17, 8}}},
    };
    for (const Counts& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.kind) << " segments " << c.segments << " solid " << c.solid);
        const auto owned = build(c.kind, c.segments, c.solid);
        MeshBody& body = *owned;
        // An assertion, because the loop below indexes the body by the expected surfaces.
        ASSERT_EQ(body.surfaceCount(), c.surfaces.size());
        for (size_t s = 0; s < c.surfaces.size(); ++s) {
            EXPECT_EQ(body.surface(s).vertexCount(), c.surfaces[s].first);
            EXPECT_EQ(body.surface(s).triangleCount(), c.surfaces[s].second);
            for (const Triangle& t : body.surface(s).triangles()) EXPECT_TRUE(body.surface(s).isComplete(t));
        }
    }
}

// One vertex to look up, by surface and index, and the values it must hold.
struct Expected {
    Kind kind;
    int segments;
    size_t surface, vertex;
    Vector position, normal;
    TexCoord uv;
};

TEST(MeshPrimitives, PositionsNormalsAndTextureCoordinates) {
    // r is the sine and cosine of 45 degrees, h the cosine of 30 degrees and also the sine of 60.
    // Sphere vertex 14 of three segments is the second on the lower ring, 60 degrees round: x = -h
    // * h, z = h * 0.5.
    const float r = std::sqrt(0.5f), h = std::sqrt(0.75f);
    const Expected cases[] = {
        {Kind::Cube, 0, 0, 0, {-1, 1, -1}, {0, 0, -1}, {0, 0}},
        {Kind::Cube, 0, 0, 6, {1, -1, 1}, {1, 0, 0}, {1, 1}},
        {Kind::Cube, 0, 0, 19, {-1, 1, -1}, {0, 1, 0}, {0, 1}},
        {Kind::Cube, 0, 0, 21, {1, -1, -1}, {0, -1, 0}, {1, 0}},
        {Kind::Sphere, 2, 0, 1, {0, 1, 0}, {0, 1, 0}, {0.375f, 0}},
        {Kind::Sphere, 2, 0, 4, {0, 0, 1}, {0, 0, 1}, {0, 0.5f}},
        {Kind::Sphere, 2, 0, 5, {-1, 0, 0}, {-1, 0, 0}, {0.25f, 0.5f}},
        {Kind::Sphere, 2, 0, 8, {0, 0, 1}, {0, 0, 1}, {1, 0.5f}},
        {Kind::Sphere, 2, 0, 12, {0, -1, 0}, {0, -1, 0}, {0.875f, 1}},
        // Three segments: rings at 30 degrees above and below the equator, six divisions.
        {Kind::Sphere, 3, 0, 6, {0, 0.5f, h}, {0, 0.5f, h}, {0, 1.0f / 3}},
        {Kind::Sphere, 3, 0, 14, {-h * h, -0.5f, h * 0.5f}, {-h * h, -0.5f, h * 0.5f}, {1.0f / 6, 2.0f / 3}},
        {Kind::Cylinder, 4, 0, 2, {-1, 1, 0}, {-1, 0, 0}, {0.25f, 0}},
        {Kind::Cylinder, 4, 0, 9, {0, -1, 1}, {0, 0, 1}, {1, 1}},
        {Kind::Cylinder, 4, 1, 3, {-1, -1, 0}, {0, -1, 0}, {0, 0.5f}},
        {Kind::Cylinder, 8, 1, 2, {-r, 1, r}, {0, 1, 0}, {(1 - r) / 2, (1 + r) / 2}},
        {Kind::Cone, 4, 0, 3, {0, 1, 0}, {0, 1, 0}, {0.875f, 0}},
        {Kind::Cone, 4, 0, 6, {0, -1, -1}, {0, 0, -1}, {0.5f, 1}},
        {Kind::Cone, 4, 1, 3, {1, -1, 0}, {1, 0, 0}, {1, 0.5f}},
    };
    for (const Expected& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.kind) << " segments " << c.segments << " vertex " << c.vertex);
        // Always solid, since some rows look at surface 1, which holds the ends of a cylinder or
        // cone.
        const auto owned = build(c.kind, c.segments, true);
        MeshBody& body = *owned;
        const Vertex& v = body.surface(c.surface).vertices()[c.vertex];
        expectNear(v.position, c.position);
        expectNear(v.normal, c.normal);
        // Each coordinate set of the vertex must carry the same values.
        for (const TexCoord& uv : v.coords) {
            EXPECT_NEAR(uv.u, c.uv.u, 1e-6f);
            EXPECT_NEAR(uv.v, c.uv.v, 1e-6f);
        }
        EXPECT_EQ(v.red + v.green + v.blue, 0);
    }
}

// Every triangle faces the way its vertices' normals point (the cone's base keeps the ring's
// horizontal normals, so it must face down instead), and every ring closes on a vertex that
// repeats its first at u = 1.
TEST(MeshPrimitives, TrianglesFaceOutwards) {
    for (Kind kind : {Kind::Cube, Kind::Sphere, Kind::Cylinder, Kind::Cone}) {
        for (int segments : {3, 4, 7, 16}) {
            SCOPED_TRACE(testing::Message() << int(kind) << " segments " << segments);
            const auto owned = build(kind, segments, true);
            MeshBody& body = *owned;
            for (size_t s = 0; s < body.surfaceCount(); ++s) {
                const Surface& surface = body.surface(s);
                for (const Triangle& t : surface.triangles()) {
                    const Vector n = faceNormal(surface, t);
                    // The cross product's length is twice the triangle's area, so a collapsed
                    // triangle fails here before its direction is judged.
                    ASSERT_GT(n.length(), 1e-4f);
                    if (kind == Kind::Cone && s == 1) {
                        EXPECT_LT(n.y, 0);
                        continue;
                    }
                    // Only the sign is compared: a smooth vertex normal leans away from the flat
                    // face's normal but must stay on its side.
                    for (uint16_t corner : t.v) EXPECT_GT(n.dot(surface.vertices()[corner].normal), 0);
                }
            }
        }
    }
}

TEST(MeshPrimitives, SphereRingsLieOnTheUnitSphereAndCloseTheSeam) {
    const int s = 8, n = 16;
    const auto owned = build(Kind::Sphere, s, true);
    MeshBody& body = *owned;
    const auto v = body.surface(0).vertices();
    for (int r = 1; r < s; ++r) {
        // The pole's n vertices come first and each ring takes n + 1, so ring 1 starts at 16 and
        // ring 2 at 33.
        const int first = n + (r - 1) * (n + 1);
        for (int i = 0; i <= n; ++i) {
            EXPECT_NEAR(v[size_t(first + i)].position.length(), 1, 1e-6f);
            EXPECT_EQ(v[size_t(first + i)].coords[0].v, float(r) / s);
        }
        // Compared exactly, not within a tolerance: the closing vertex must repeat the first or
        // the seam could show a gap.
        EXPECT_EQ(v[size_t(first + n)].position, v[size_t(first)].position);
        EXPECT_EQ(v[size_t(first + n)].coords[0].u, 1);
    }
}

}  // namespace
}  // namespace vexil::engine3d
