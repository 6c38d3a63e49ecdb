// Small worlds rendered through the render pass on the window's GL context (llvmpipe headless):
// the pixels where the hand-worked scene puts its colours, within 3 per channel (Mesa rounds
// blending, fog and lighting its own way).
#include "engine3d/kinds/Light.h"
#include "engine3d/kinds/Mirror.h"
#include "tests/unit/RenderImageFixture.h"

namespace vexil::engine3d {
namespace {

using test::kHeight;
using test::kWidth;
using test::near;
namespace fx = graphics::texture::fx;

class RenderWorldImageTest : public test::RenderImageFixture {};

TEST_F(RenderWorldImageTest, ACameraClearsAndDrawsOnlyInItsViewport) {
    target->setColor(0xFF00FF00);
    target->rect(0, 0, kWidth, kHeight, true);  // 2D before the render stays outside
    camera->setViewport(16, 8, 32, 24);
    camera->clearColor[0] = 1;
    cube({0, 0, 10}, 0x0000FF);
    render();
    EXPECT_EQ(pixel(2, 2), 0x00FF00u);
    EXPECT_EQ(pixel(50, 40), 0x00FF00u);
    EXPECT_EQ(pixel(17, 9), 0xFF0000u);        // the clear colour
    EXPECT_EQ(pixelAt({0, 0, 9}), 0x0000FFu);  // the cube, in the viewport's middle
    EXPECT_EQ(pixel(32, 20), 0x0000FFu);
}

TEST_F(RenderWorldImageTest, TwoCamerasRenderIntoTwoViewports) {
    camera->setViewport(0, 0, 32, 48);
    camera->clearColor[2] = 1;
    Camera& second = add<Camera>(32, 0, 32, 48);
    second.setPosition({100, 0, 0});
    cube({100, 0, 10}, 0xFFFFFF);  // only the second camera sees it
    render();
    EXPECT_EQ(pixel(16, 24), 0x0000FFu);
    EXPECT_EQ(pixel(48, 24), 0xFFFFFFu);
    EXPECT_EQ(pixel(34, 2), 0x000000u);
}

TEST_F(RenderWorldImageTest, LinearFogDarkensWithDepth) {
    camera->fogMode = 1;
    camera->fogNear = 0;
    camera->fogFar = 100;
    // Front faces at depths 25, 50 and 75: a quarter, half and three quarters fogged.
    cube({-12, 0, 29}, 0xFFFFFF, 4);
    cube({0, 0, 54}, 0xFFFFFF, 4);
    cube({24, 0, 79}, 0xFFFFFF, 4);
    render();
    EXPECT_TRUE(near(pixelAt({-12, 0, 25}), 0xBFBFBF));
    EXPECT_TRUE(near(pixelAt({0, 0, 50}), 0x808080));
    EXPECT_TRUE(near(pixelAt({24, 0, 75}), 0x404040));
}

TEST_F(RenderWorldImageTest, TransparentModelsBlendBackToFront) {
    // Shown near first; drawn far first: blue over black, then red over that.
    cube({0, 0, 10}, 0xFF0000, 2, 0.5f);
    cube({0, 0, 20}, 0x0000FF, 4, 0.5f);
    render();
    EXPECT_TRUE(near(pixel(32, 24), 0x80003F));
}

TEST_F(RenderWorldImageTest, EntityOrderDrawsBeforeOrOverEverything) {
    cube({0, 0, 10}, 0x00FF00);
    MeshModel& layered = cube({0, 0, 5}, 0x0000FF, 0.5f);
    layered.renderOrder = 1;  // in front, yet drawn first with no depth: the green cube covers it
    render();
    EXPECT_EQ(pixel(32, 24), 0x00FF00u);
    layered.renderOrder = -1;
    layered.setPosition({0, 0, 30});  // behind, yet drawn last with no depth: it covers the green
    render();
    EXPECT_EQ(pixel(32, 24), 0x0000FFu);
}

TEST_F(RenderWorldImageTest, ASpotLightLightsOnlyItsCone) {
    scene->driver().setAmbient(0, 0, 0);
    Light& spot = add<Light>(&scene->driver(), 3);
    spot.setConeAngles(10, 20);
    // Lighting is per vertex: a wall at depth 20 of 2 x 2 cells, white, facing the camera.
    MeshModel& wall = add<MeshModel>();
    Surface& grid = wall.body().createSurface(graphics::texture::Brush());
    for (int y = -10; y <= 10; ++y)
        for (int x = -10; x <= 10; ++x) {
            Vertex v;
            v.position = {float(x) * 2, float(y) * 2, 20};
            v.normal = {0, 0, -1};
            v.red = v.green = v.blue = 1;
            grid.addVertex(v);
        }
    for (uint16_t y = 0; y < 20; ++y)
        for (uint16_t x = 0; x < 20; ++x) {
            const uint16_t a = uint16_t(y * 21 + x), b = uint16_t(a + 1), c = uint16_t(a + 21), d = uint16_t(c + 1);
            grid.addTriangle({{c, d, b}});
            grid.addTriangle({{c, b, a}});
        }
    render();
    EXPECT_TRUE(near(pixelAt({0, 0, 20}), 0xFFFFFF));
    EXPECT_TRUE(near(pixelAt({10, 0, 20}), 0x000000));  // 27 degrees off the axis
    spot.setConeAngles(80, 90);
    render();
    EXPECT_TRUE(near(pixelAt({10, 0, 20}), 0xFFFFFF));
}

TEST_F(RenderWorldImageTest, AMirrorShowsTheWorldReflected) {
    camera->setPosition({0, 1, 0});
    add<Mirror>();  // the plane y = 0
    cube({0, 3, 10}, 0xFF0000, 0.5f);
    render();
    EXPECT_EQ(pixelAt({0, 3, 9.5f}), 0xFF0000u);
    EXPECT_EQ(pixelAt({0, -3, 9.5f}), 0xFF0000u);  // the reflection
    EXPECT_EQ(pixelAt({0, -1, 9.5f}), 0x000000u);
}

TEST_F(RenderWorldImageTest, AMovedVertexShowsInTheNextFrame) {
    MeshModel& model = cube({0, 0, 10}, 0xFFFFFF);
    render();
    EXPECT_EQ(pixel(32, 24), 0xFFFFFFu);
    Surface& surface = model.body().surface(0);
    for (size_t v = 0; v < surface.vertexCount(); ++v) {
        const Vector p = surface.vertices()[v].position;
        surface.setPosition(v, p + Vector{50, 0, 0});
    }
    render();
    EXPECT_EQ(pixel(32, 24), 0x000000u);
}

TEST_F(RenderWorldImageTest, SmallMeshesMadeAndFreedDrawTheirOwnVertices) {
    // Small meshes share the renderer's vertex buffers: a freed mesh's room goes to the next,
    // and each draws its own vertices and indices.
    constexpr uint32_t kFirst[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF};
    constexpr uint32_t kSecond[] = {0x808080, 0xFFFFFF, 0x800000, 0x008000, 0x000080, 0x808000};
    std::vector<MeshModel*> cubes;
    const auto x = [](int i) { return -6.25f + 2.5f * float(i); };
    for (int i = 0; i < 6; ++i) cubes.push_back(&cube({x(i), 0, 10}, kFirst[i], 0.8f));
    render();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(pixelAt({x(i), 0, 9}), kFirst[i]) << i;
    for (int i = 0; i < 6; i += 2) world->free(*cubes[size_t(i)]);
    render();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(pixelAt({x(i), 0, 9}), i % 2 ? kFirst[i] : 0u) << i;
    for (int i = 0; i < 6; i += 2) cubes[size_t(i)] = &cube({x(i), 0, 10}, kSecond[i], 0.8f);
    // One that grows gets a new place: a triangle (both ways round) above it, in its own colour.
    Surface& grown = cubes[1]->body().surface(0);
    const size_t first = grown.vertexCount();
    for (const Vector at : {Vector{-1, 1.5f, -1.5f}, Vector{1, 1.5f, -1.5f}, Vector{0, 3, -1.5f}}) {  // mesh space
        Vertex vertex = grown.vertices()[0];
        vertex.position = at;
        grown.addVertex(vertex);
    }
    const auto corner = [&](size_t n) { return uint16_t(first + n); };
    grown.addTriangle({{corner(0), corner(1), corner(2)}});
    grown.addTriangle({{corner(0), corner(2), corner(1)}});
    render();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(pixelAt({x(i), 0, 9}), i % 2 ? kFirst[i] : kSecond[i]) << i;
    EXPECT_EQ(pixelAt({x(1), 1.8f, 8.8f}), kFirst[1]);
    EXPECT_EQ(pixelAt({x(3), 1.8f, 8.8f}), 0u);
}

}  // namespace
}  // namespace vexil::engine3d
