/*
 * Surfaces are uploaded into vertex buffers, which are then read back to see what was written and
 * what was left alone. uploadSurface hands back the surface's buffer; its version tells whether an
 * upload changed it, and the surface remembers the first vertex changed since the last one. Values
 * planted straight in the buffer reveal which vertices a later upload rewrites.
 */
#include <cmath>
#include <limits>

#include "engine3d/mesh/Primitives.h"
#include "engine3d/mesh/SurfaceUpload.h"
#include "tests/unit/MeshTestSupport.h"

namespace vexil::engine3d {
namespace {

TEST(SurfaceUpload, PacksColoursTruncatingAndClamping) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float channel;
        // The channel is scaled by 255 and cut off: 0.5 gives 127.5 and so 127. NaN counts as 0.
        uint32_t packed;
    } cases[] = {{-0.5f, 0}, {0, 0}, {nan, 0}, {0.5f, 127}, {0.999f, 254}, {1, 255}, {3, 255}};
    for (const auto& c : cases) {
        Vertex v;
        v.red = c.channel;
        v.green = 1;
        v.blue = c.channel;
        // Green stays full while red and blue carry the tested value, so 0.5 packs to 0xFF7FFF7F
        // with opaque alpha.
        EXPECT_EQ(packedColor(v), 0xFF00FF00u | c.packed << 16 | c.packed) << c.channel;
    }
}

TEST(SurfaceUpload, StaticSurfaceUploadsOnce) {
    MeshBody body;
    buildCube(body);
    Surface& surface = body.surface(0);
    graphics::scene::VertexBuffer& buffer = uploadSurface(surface);
    // Six faces of four vertices and two triangles each.
    EXPECT_EQ(buffer.vertexCount(), 24u);
    EXPECT_EQ(buffer.triangleCount(), 12u);
    EXPECT_EQ(buffer.vertices()[6].x, 1);
    EXPECT_EQ(buffer.vertices()[6].u1, 1);
    EXPECT_EQ(buffer.vertices()[6].color, 0xFF000000u);
    // Index 33 opens the twelfth triangle, which starts at vertex 20, the first of the sixth face.
    EXPECT_EQ(buffer.indices()[33], 20);
    const uint64_t version = buffer.version();
    EXPECT_EQ(&uploadSurface(surface), &buffer);
    // An unchanged version shows that the second call wrote nothing.
    EXPECT_EQ(buffer.version(), version);
}

// A moved vertex rewrites the tail from it: vertices before it are not written again.
TEST(SurfaceUpload, RewritesOnlyTheDirtyTail) {
    MeshBody body;
    buildCube(body);
    Surface& surface = body.surface(0);
    graphics::scene::VertexBuffer& buffer = uploadSurface(surface);
    // Marks set in the buffer alone; the surface does not know of them, so they last until their
    // vertex is written again.
    buffer.vertices()[0].x = 99;
    buffer.vertices()[23].x = 99;
    // The lower of the two changed vertices, 5, is where rewriting starts.
    surface.setPosition(5, {7, 7, 7});
    surface.setColor(9, 1, 0.5f, 0);
    const uint64_t version = buffer.version();
    EXPECT_EQ(&uploadSurface(surface), &buffer);
    EXPECT_GT(buffer.version(), version);
    EXPECT_EQ(buffer.vertices()[0].x, 99);
    EXPECT_EQ(buffer.vertices()[5].x, 7);
    EXPECT_EQ(buffer.vertices()[9].color, 0xFFFF7F00u);
    // Vertex 23 was not changed but lies in the tail, so its mark is overwritten with the cube's
    // own value.
    EXPECT_EQ(buffer.vertices()[23].x, -1);
    // Equal to the vertex count, which means nothing is waiting to be uploaded.
    EXPECT_EQ(surface.firstDirtyVertex(), 24u);
}

TEST(SurfaceUpload, GrowsByHalfTheCapacityAndRefillsAfterClearing) {
    MeshBody body;
    Surface& surface = triangleSoup(body, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    EXPECT_EQ(uploadSurface(surface).vertexCount(), 4u);
    surface.addVertex(at({2, 2, 2}));
    surface.addTriangle({{1, 2, 3}});
    graphics::scene::VertexBuffer* buffer = &uploadSurface(surface);
    // Five vertices are needed and half of that, rounded down, is added as room to spare: 7.
    EXPECT_EQ(buffer->vertexCount(), 5u + 2u);
    EXPECT_EQ(buffer->triangleCount(), 2u);
    EXPECT_EQ(buffer->vertices()[4].z, 2);
    surface.addVertex(at({3, 3, 3}));
    // The sixth vertex fits into the 7, so the buffer is kept.
    EXPECT_EQ(&uploadSurface(surface), buffer);
    EXPECT_EQ(buffer->vertices()[5].z, 3);

    // Cleared and refilled with fewer vertices: the new ones reach the buffer.
    surface.clear(true, true);
    surface.addVertex(at({8, 8, 8}));
    surface.addTriangle({{0, 0, 0}});
    // Clearing the surface does not give up its buffer, even with a single vertex left to hold.
    EXPECT_EQ(&uploadSurface(surface), buffer);
    EXPECT_EQ(buffer->vertices()[0].x, 8);
    EXPECT_EQ(buffer->indices()[1], 0);
}

}  // namespace
}  // namespace vexil::engine3d
