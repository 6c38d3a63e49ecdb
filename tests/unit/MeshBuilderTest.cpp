/*
 * Checks how triangles that share one list of vertices are split into surfaces by brush. Each test
 * opens a mesh with beginMesh, adds vertices and then triangles naming them by index, and closes
 * it with endMesh, which fills a MeshBody and reports success. A position's x doubles as the
 * vertex's label, so xs() shows which vertices reached a surface and in what order.
 */
#include <gtest/gtest.h>

#include "engine3d/loaders/MeshBuilder.h"

using namespace vexil::engine3d;
using namespace vexil::engine3d::loaders;
using vexil::graphics::texture::Brush;

namespace {

Vertex at(float x) {
    Vertex v;
    v.position = {x, 0, 0};
    return v;
}

std::vector<float> xs(const Surface& surface) {
    std::vector<float> result;
    for (const Vertex& v : surface.vertices()) result.push_back(v.position.x);
    return result;
}

}  // namespace

TEST(MeshBuilder, EachBrushBecomesASurfaceOfTheVerticesItsTrianglesUseInOrderOfFirstUse) {
    Brush red, alsoRed, blue;
    red.setColor(1, 0, 0);
    alsoRed.setColor(1, 0, 0);  // another record that draws alike
    blue.setColor(0, 0, 1);
    MeshBody mesh;
    MeshBuilder builder;
    builder.beginMesh();
    for (int i = 0; i < 6; ++i) builder.addVertex(at(float(i)));
    builder.vertexAt(5).bone = 3;
    builder.addTriangle(3, 1, 0, red);
    builder.addTriangle(1, 5, 3, blue);  // vertex 1 and 3 also in the blue surface
    builder.addTriangle(0, 3, 5, alsoRed);
    builder.addTriangle(0, 1, 9, red);  // names a vertex never added: dropped
    EXPECT_EQ(builder.vertexCount(), 6u);
    ASSERT_TRUE(builder.endMesh(mesh));
    EXPECT_EQ(builder.depth(), 0u);

    ASSERT_EQ(mesh.surfaceCount(), 2u);  // vertices 2 and 4 are used by nothing
    Surface* reds = mesh.findSurface(red);
    Surface* blues = mesh.findSurface(blue);
    ASSERT_TRUE(reds && blues);
    EXPECT_EQ(xs(*reds), (std::vector<float>{3, 1, 0, 5}));
    EXPECT_EQ(xs(*blues), (std::vector<float>{1, 5, 3}));
    EXPECT_EQ(reds->vertices()[3].bone, 3);
    ASSERT_EQ(reds->triangleCount(), 2u);
    // Red first takes 3, 1, 0 as its vertices 0, 1, 2. The alsoRed triangle (0, 3, 5) then reuses
    // 2 and 0 and appends 5 as vertex 3, giving {2, 0, 3}.
    EXPECT_EQ(reds->triangles()[0], (Triangle{{0, 1, 2}}));
    EXPECT_EQ(reds->triangles()[1], (Triangle{{2, 0, 3}}));
    EXPECT_EQ(blues->triangles()[0], (Triangle{{0, 1, 2}}));
}

TEST(MeshBuilder, NestedMeshesAndSurfacesJoiningWhatTheMeshHas) {
    Brush plain;
    MeshBody outer, inner;
    outer.createSurface(plain).addVertex(at(-1));
    MeshBuilder builder;
    builder.beginMesh();
    builder.addVertex(at(1));
    builder.addTriangle(0, 0, 0, plain);
    builder.beginMesh();
    builder.addVertex(at(7));
    builder.addVertex(at(8));
    // Indices count within the inner mesh alone; vertex 1 is used first, hence 8 before 7.
    builder.addTriangle(1, 0, 1, plain);
    ASSERT_TRUE(builder.endMesh(inner));
    ASSERT_TRUE(builder.endMesh(outer));

    EXPECT_EQ(xs(inner.surface(0)), (std::vector<float>{8, 7}));
    ASSERT_EQ(outer.surfaceCount(), 1u);
    EXPECT_EQ(xs(outer.surface(0)), (std::vector<float>{-1, 1}));
    // The surface already held one vertex, so the builder's vertex 0 is number 1 here.
    EXPECT_EQ(outer.surface(0).triangles()[0], (Triangle{{1, 1, 1}}));
}

TEST(MeshBuilder, ASurfaceBeyondSixteenBitIndicesIsRefused) {
    Brush plain;
    MeshBuilder builder;
    builder.beginMesh();
    const uint32_t count = 65536 + 3;
    for (uint32_t i = 0; i < count; ++i) builder.addVertex(at(float(i)));
    // The last triangle is (65535, 65536, 65537), so 65538 vertices are used, two more than 16-bit
    // indices can name.
    for (uint32_t i = 0; i + 2 < count; i += 3) builder.addTriangle(i, i + 1, i + 2, plain);
    MeshBody mesh;
    EXPECT_FALSE(builder.endMesh(mesh));
    // A refused mesh is closed all the same, so the builder can begin another.
    EXPECT_EQ(builder.depth(), 0u);

    // 65536 vertices still fit.
    builder.beginMesh();
    for (uint32_t i = 0; i < 65536; ++i) builder.addVertex(at(float(i)));
    for (uint32_t i = 0; i + 2 < 65536; i += 3) builder.addTriangle(i, i + 1, i + 2, plain);
    // The loop's last triangle ends at vertex 65534; this one adds the final vertex and reuses 0
    // and 1.
    builder.addTriangle(65535, 0, 1, plain);
    MeshBody full;
    ASSERT_TRUE(builder.endMesh(full));
    EXPECT_EQ(full.surface(0).vertexCount(), 65536u);
}
