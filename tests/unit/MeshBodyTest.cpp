/*
 * Builds small meshes with known coordinates and compares MeshBody's results with values worked
 * out by hand. Edits go through a Surface but are counted by the body that owns it, and the
 * bounding box, the smoothed normals and the render brushes must follow those edits. The tests
 * cover moving, fitting, merging, smoothing and lighting geometry, then a MeshModel whose clone
 * shares one body with it. Several checks depend on call order, since an earlier result has to
 * exist before an edit can make it out of date.
 */
#include <cmath>

#include "engine3d/geom/Angles.h"
#include "engine3d/mesh/MeshModel.h"
#include "engine3d/mesh/Primitives.h"
#include "tests/unit/MeshTestSupport.h"

namespace vexil::engine3d {
namespace {

using graphics::texture::Brush;

// Differs from a default brush in colour alone. White draws like Brush() itself, which the merge
// test relies on.
Brush coloured(float red, float green, float blue) {
    Brush brush;
    brush.setColor(red, green, blue);
    return brush;
}

TEST(MeshBody, EditsCountVersionsAndLowerDirtyMarks) {
    MeshBody body;
    Surface& surface = body.createSurface({});
    EXPECT_EQ(body.brushVersion(), 1u);
    EXPECT_EQ(surface.addVertex(at({0, 0, 0})), 0u);
    EXPECT_EQ(surface.addVertex(at({1, 0, 0})), 1u);
    EXPECT_EQ(surface.addVertex(at({0, 1, 0})), 2u);
    EXPECT_EQ(surface.addTriangle({{0, 1, 2}}), 0u);
    EXPECT_EQ(surface.addTriangle({{0, 2, 1}}), 1u);
    // Three vertices and two triangles make five geometry edits. Creating the surface shows in the
    // brush version and not here.
    const uint64_t geometry = body.geometryVersion();
    EXPECT_EQ(geometry, 5u);

    // Uploading clears the dirty marks. The edits to vertices 2, 1 and 2 that follow then leave
    // the lowest index touched, 1, as the mark. None of them moves a vertex or changes a triangle,
    // so the geometry version stays.
    surface.markUploaded();
    surface.setNormal(2, {0, 0, 1});
    surface.setColor(1, 1, 0, 0);
    surface.setTexCoords(2, 1, 0.5f, 0.5f);
    EXPECT_EQ(body.geometryVersion(), geometry);
    EXPECT_EQ(surface.firstDirtyVertex(), 1u);
    EXPECT_EQ(surface.vertices()[2].coords[1].u, 0.5f);
    EXPECT_EQ(surface.vertices()[2].coords[0].u, 0);
    surface.setPosition(2, {0, 2, 0});
    EXPECT_EQ(body.geometryVersion(), geometry + 1);
    surface.setTriangle(1, {{2, 1, 0}});
    EXPECT_EQ(surface.firstDirtyTriangle(), 1u);
    EXPECT_EQ(body.geometryVersion(), geometry + 2);

    surface.paint(coloured(1, 0, 0));
    EXPECT_EQ(body.brushVersion(), 2u);
    // Drops the vertices but keeps both triangles, whose indices now point at nothing. isComplete
    // is how a caller finds that out before using them.
    surface.clear(true, false);
    EXPECT_EQ(surface.vertexCount(), 0u);
    EXPECT_EQ(surface.triangleCount(), 2u);
    EXPECT_FALSE(surface.isComplete(surface.triangles()[0]));
    EXPECT_EQ(surface.firstDirtyVertex(), 0u);
}

TEST(MeshBody, BoundingBoxFollowsTheGeometry) {
    MeshBody body;
    EXPECT_TRUE(body.boundingBox().isEmpty());
    // An empty box is inside out, with its low corner above its high one, so its width is negative
    // and not 0. Test isEmpty before using the size.
    EXPECT_EQ(body.boundingBox().width(), -20000000);
    buildCube(body);
    EXPECT_EQ(body.boundingBox(), Box({-1, -1, -1}, {1, 1, 1}));
    // The box has already been asked for above, so a stored one that ignored this edit would still
    // give -1.
    body.surface(0).setPosition(0, {-3, 1, -1});
    EXPECT_EQ(body.boundingBox().a.x, -3);
}

// Scaling by 2 leaves normals four times as long (cofactor matrix, not renormalised); flipping
// twice gives back the mesh.
TEST(MeshBody, TransformAndFlip) {
    MeshBody body;
    buildCube(body);
    body.transform({{{2, 0, 0}, {0, 2, 0}, {0, 0, 2}}, {0, 0, 0}});
    const Vertex& v = body.surface(0).vertices()[0];
    // The cofactor matrix of a scale by 2 is a scale by 2 * 2 = 4, so the position (-1, 1, -1)
    // doubles while the normal (0, 0, -1) becomes (0, 0, -4).
    expectNear(v.position, {-2, 2, -2});
    expectNear(v.normal, {0, 0, -4});

    // This quarter turn takes (x, y, z) to (-z, y, x): (-2, 2, -2) becomes (2, 2, -2), and then
    // (1, 2, 3) is added. The normal (0, 0, -4) turns to (4, 0, 0) and ignores the translation.
    body.transform({Matrix::rotation(0, kPi / 2, 0), {1, 2, 3}});
    expectNear(body.surface(0).vertices()[0].position, {2 + 1, 2 + 2, -2 + 3});
    expectNear(body.surface(0).vertices()[0].normal, {4, 0, 0});

    // Copied by value, because flip changes the surface's own vertices and triangles in place.
    const std::vector<Vertex> before(body.surface(0).vertices().begin(), body.surface(0).vertices().end());
    const std::vector<Triangle> triangles(body.surface(0).triangles().begin(), body.surface(0).triangles().end());
    body.flip();
    EXPECT_EQ(body.surface(0).triangles()[0], (Triangle{{0, 2, 1}}));
    expectNear(body.surface(0).vertices()[0].normal, -before[0].normal);
    body.flip();
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(body.surface(0).vertices()[i].normal, before[i].normal);
    EXPECT_TRUE(std::equal(triangles.begin(), triangles.end(), body.surface(0).triangles().begin()));
}

TEST(MeshBody, FitUniformAndNot) {
    struct Case {
        Box mesh;
        Box target;
        bool uniform;
        Box expected;
    };
    // A uniform fit uses the smallest ratio of target to mesh size. In the fourth row these are
    // 6/2, 1/4 and 1/6, so the half sizes 1, 2 and 3 shrink to 1/6, 1/3 and 1/2 around the centre
    // (13, 20.5, 30.5). A flat axis has no ratio and is left out: the last row takes the smaller
    // of 2/1 and 3/1.
    const Case cases[] = {
        // A unit mesh into a 2 x 2 x 4 box: by 2 everywhere, centred in the box.
        {{{0, 0, 0}, {1, 1, 1}}, {{0, 0, 0}, {2, 2, 4}}, true, {{0, 0, 1}, {2, 2, 3}}},
        {{{0, 0, 0}, {1, 1, 1}}, {{0, 0, 0}, {2, 2, 4}}, false, {{0, 0, 0}, {2, 2, 4}}},
        {{{-1, -2, -3}, {1, 2, 3}}, {{10, 20, 30}, {11, 21, 31}}, false, {{10, 20, 30}, {11, 21, 31}}},
        {{{-1, -2, -3}, {1, 2, 3}},
         {{10, 20, 30}, {16, 21, 31}},
         true,
         {{13 - 1.0f / 6, 20.5f - 1.0f / 3, 30}, {13 + 1.0f / 6, 20.5f + 1.0f / 3, 31}}},
        // Flat along y: that axis is moved but not scaled.
        {{{0, 5, 0}, {1, 5, 1}}, {{0, 0, 0}, {2, 2, 2}}, false, {{0, 1, 0}, {2, 1, 2}}},
        {{{0, 5, 0}, {1, 5, 1}}, {{0, 0, 0}, {2, 4, 3}}, true, {{0, 2, 0.5f}, {2, 2, 2.5f}}},
    };
    for (const Case& c : cases) {
        MeshBody body;
        // Two opposite corners and a third point within their bounds give a mesh whose box is
        // exactly c.mesh.
        triangleSoup(body, {c.mesh.a, c.mesh.b, {c.mesh.a.x, c.mesh.b.y, c.mesh.a.z}});
        body.fit(c.target, c.uniform);
        expectNear(body.boundingBox().a, c.expected.a);
        expectNear(body.boundingBox().b, c.expected.b);
    }
    MeshBody empty;
    empty.fit({{0, 0, 0}, {1, 1, 1}}, true);
    EXPECT_TRUE(empty.boundingBox().isEmpty());
}

// Surfaces join the first destination surface whose brush draws alike, with indices moved past
// the vertices already there; others come in as new surfaces with their brush.
TEST(MeshBody, AddMergesSurfacesByBrush) {
    MeshBody destination;
    triangleSoup(destination, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, coloured(1, 1, 1));
    MeshBody source;
    triangleSoup(source, {{5, 0, 0}, {6, 0, 0}, {5, 1, 0}}, coloured(1, 0, 0));
    triangleSoup(source, {{7, 0, 0}, {8, 0, 0}, {7, 1, 0}, {9, 0, 0}, {9, 1, 0}, {9, 2, 0}}, Brush());

    destination.add(source);
    ASSERT_EQ(destination.surfaceCount(), 2u);
    const Surface& white = destination.surface(0);
    EXPECT_EQ(white.vertexCount(), 9u);
    // The source triangle {3, 4, 5} moves past the three vertices already here and becomes {6, 7,
    // 8}.
    EXPECT_EQ(white.triangles()[2], (Triangle{{6, 7, 8}}));
    EXPECT_EQ(white.vertices()[6].position, (Vector{9, 0, 0}));
    EXPECT_EQ(destination.surface(1).vertexCount(), 3u);
    EXPECT_EQ(destination.surface(1).brush().record().render.green, 0);
    EXPECT_EQ(destination.findSurface(source.surface(0).brush()), &destination.surface(1));
    Brush blue = coloured(0, 0, 1);
    EXPECT_EQ(destination.findSurface(blue), nullptr);

    // A body added to itself doubles.
    destination.add(destination);
    // Source and destination are the same surfaces here, so the copy has to stop at the counts
    // from before the call. The old triangle {6, 7, 8} comes back moved by 9.
    EXPECT_EQ(destination.surfaceCount(), 2u);
    EXPECT_EQ(destination.surface(0).vertexCount(), 18u);
    EXPECT_EQ(destination.surface(0).triangles()[5], (Triangle{{15, 16, 17}}));
}

// Flattening a loaded hierarchy adds each node's geometry moved by its world transform.
TEST(MeshBody, AddMovedByATransform) {
    MeshBody destination, source;
    buildCube(source);
    destination.add(source, {{{2, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {10, 0, 0}});
    const Vertex& v = destination.surface(0).vertices()[4];  // (1, 1, -1), facing +x
    // x becomes 2 * 1 + 10 = 12. The cofactors of the scale (2, 1, 1) are (1, 2, 2), so a normal
    // along x keeps its length and one along z doubles.
    expectNear(v.position, {12, 1, -1});
    expectNear(v.normal, {1, 0, 0});
    expectNear(destination.surface(0).vertices()[0].normal, {0, 0, -2});
    EXPECT_EQ(source.surface(0).vertices()[4].position, (Vector{1, 1, -1}));
}

TEST(MeshBody, AddStartsANewSurfaceRatherThanOverflowSixteenBitIndices) {
    MeshBody destination, source;
    Surface& big = destination.createSurface({});
    // With the source's seven points this makes 65537 vertices, one more than the indices 0 to
    // 65535 can reach. The brushes match, so only the size forces a second surface, where indices
    // start from 0 again.
    for (int i = 0; i < 65530; ++i) big.addVertex(at({float(i), 0, 0}));
    triangleSoup(source, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 0, 0}, {2, 1, 0}, {2, 2, 0}, {3, 0, 0}});
    destination.add(source);
    ASSERT_EQ(destination.surfaceCount(), 2u);
    EXPECT_EQ(destination.surface(1).triangles()[1], (Triangle{{3, 4, 5}}));
}

// Each triangle adds its unit normal once per corner to the sum of that corner's position, so a
// cube corner takes twice the normal of the face where it is the first corner.
TEST(MeshBody, UpdateNormalsSmoothsByPosition) {
    MeshBody cube;
    buildCube(cube);
    cube.updateNormals();
    const auto v = cube.surface(0).vertices();
    expectNear(v[0].normal, Vector{-1, 1, -2} / std::sqrt(6.0f));  // first corner of face 0
    // Here the x and y faces count twice and the z face once, and (2, 2, -1) has length 3.
    expectNear(v[1].normal, Vector{2, 2, -1} / 3);
    for (const Vertex& vertex : v) {
        for (const Vertex& other : v) {
            if (vertex.position == other.position) {
                EXPECT_EQ(vertex.normal, other.normal);
            }
        }
    }

    MeshBody sphere;
    buildSphere(sphere, 8);
    sphere.updateNormals();
    for (const Vertex& vertex : sphere.surface(0).vertices()) {
        EXPECT_NEAR(vertex.normal.length(), 1, 1e-5f);
        EXPECT_GT(vertex.normal.dot(vertex.position), 0.99f);
    }

    // Twice in a row recalculates once: a normal set in between stays.
    cube.surface(0).setNormal(0, {0, 0, 0});
    // setNormal does not raise the geometry version, so this call finds nothing to redo and the
    // zero normal survives.
    cube.updateNormals();
    EXPECT_EQ(cube.surface(0).vertices()[0].normal, (Vector{0, 0, 0}));
    // Writes back the position the vertex already has. It still counts as a geometry edit, which
    // is enough to make the next update recalculate.
    cube.surface(0).setPosition(5, v[5].position);
    cube.updateNormals();
    EXPECT_NE(cube.surface(0).vertices()[0].normal, (Vector{0, 0, 0}));
}

TEST(MeshBody, UpdateNormalsMergesNearPositionsOnlyWithinASurface) {
    MeshBody body;
    // Two triangles meeting along x = 1 at a right angle, one corner off by less than the
    // tolerance; a degenerate triangle and a lone vertex.
    Surface& surface = triangleSoup(
        body,
        {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {1, 0, 0.0000005f}, {1, 0, 1}, {1, 1, 0}, {4, 4, 4}, {4, 4, 4}, {4, 4, 4}});
    surface.addVertex(at({9, 9, 9}));
    // Its first corner lies exactly on vertex 2 of the other surface but faces +x. Were the two
    // merged, +x and -x would cancel and leave only y.
    Surface& apart = triangleSoup(body, {{1, 0, 0}, {1, 1, 0}, {1, 0, 1}});
    body.updateNormals();
    const auto v = surface.vertices();
    // The first triangle faces +y and the second -x. Corners 2 and 3 are 0.0000005 apart, so they
    // share the sum of both.
    expectNear(v[2].normal, Vector{-1, 1, 0} / std::sqrt(2.0f));
    EXPECT_EQ(v[3].normal, v[2].normal);
    expectNear(v[0].normal, {0, 1, 0});
    expectNear(v[5].normal, {-1, 0, 0});
    // A triangle without area and a vertex without a triangle add up to nothing, and the result
    // must be zero and not a division by a zero length.
    EXPECT_EQ(v[6].normal, (Vector{}));
    EXPECT_EQ(v[9].normal, (Vector{}));
    expectNear(apart.vertices()[0].normal, {1, 0, 0});
}

TEST(MeshBody, LightAddsColourByRangeAndAngle) {
    MeshBody body;
    Surface& surface = triangleSoup(body, {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
    // The normals are 2 long, so the values below hold only if light divides their length out.
    for (size_t i = 0; i < 3; ++i) surface.setNormal(i, {0, 2, 0});
    surface.setNormal(2, {0, -1, 0});
    // Range 0 adds the full colour with no falloff, even at vertex 0, which lies at the light's
    // own position.
    body.light({0.5f, 0.25f, 0}, 0, {});
    body.light({0.5f, 0.25f, 0}, 0, {});
    EXPECT_EQ(surface.vertices()[0].red, 1.0f);
    EXPECT_EQ(surface.vertices()[0].green, 0.5f);
    // From 4 above the origin with range 2: 1 * (2/4) * (4/4); from the side at a slant less.
    body.light({1, 1, 1}, 2, {0, 4, 0});
    // 1 from the first two lights plus 0.5 gives 1.5: sums are not held to 1. Vertex 1 is sqrt(17)
    // away, which gives 8/17.
    EXPECT_NEAR(surface.vertices()[0].red, 1.5f, 1e-6f);
    EXPECT_NEAR(surface.vertices()[1].blue, 2 / std::sqrt(17.0f) * 4 / std::sqrt(17.0f), 1e-6f);
    EXPECT_EQ(surface.vertices()[2].blue, 0);  // facing away
}

TEST(MeshModel, CopiesShareTheBodyAndRebuildRenderBrushes) {
    MeshModel model;
    buildCube(model.body());
    auto copy = model.clone();
    MeshModel* copied = copy->getModel()->getMeshModel();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(&copied->body(), &model.body());
    // An edit through the clone shows in the original, since both hold the same body.
    copied->body().surface(0).setPosition(0, {5, 5, 5});
    EXPECT_EQ(model.body().surface(0).vertices()[0].position, (Vector{5, 5, 5}));

    model.setRenderBrush(coloured(0.5f, 1, 1));
    auto brushes = model.surfaceRenderBrushes();
    ASSERT_EQ(brushes.size(), 1u);
    EXPECT_EQ(brushes[0].renderState().red, 0.5f);
    model.body().surface(0).paint(coloured(0.5f, 0.5f, 0.5f));
    // The render brush's red multiplies the surface's, 0.5 * 0.5 = 0.25. The list was already
    // built once, so painting has to make it rebuild.
    EXPECT_EQ(model.surfaceRenderBrushes()[0].renderState().red, 0.25f);
    model.body().createSurface({});
    // The surface was added through the original, yet the clone's own list must grow with it.
    EXPECT_EQ(copied->surfaceRenderBrushes().size(), 2u);
}

}  // namespace
}  // namespace vexil::engine3d
