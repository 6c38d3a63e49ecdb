// Levels as models: the faces a camera draws through the render step, collisions and picks
// against the collision mesh, and the lighting mode's brushes; on the small made level.
#include <gtest/gtest.h>

#include "engine3d/collide/CollisionTable.h"
#include "engine3d/collide/WorldCollide.h"
#include "engine3d/kinds/BSPModel.h"
#include "engine3d/render/Frustum.h"
#include "tests/support/BspSamples.h"
#include "tests/support/BspWriter.h"

using namespace vexil::engine3d;
using vexil::graphics::texture::Brush;

namespace {

std::shared_ptr<BspScene> smallScene() {
    return std::make_shared<BspScene>(buildBspLevel(*readBsp(vexil::test::writeBsp(vexil::test::smallLevel()))));
}

// A camera at `eye` looking straight down with a view almost 180 degrees wide.
Frustum lookingDown(const Vector& eye) {
    const Transform down{Matrix{{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}, eye};
    return Frustum::camera(100, 100, 1, 1e5f).transformed(down);
}

// Triangles and batches queued by one render.
std::pair<int, int> queued(BSPModel& model) {
    int triangles = 0, batches = 0;
    model.opaqueQueue.forEach([&](const RenderBatch& b) {
        triangles += b.triangleCount;
        ++batches;
    });
    model.opaqueQueue.clear();
    return {triangles, batches};
}

TEST(BSPModel, DrawsWhatTheCameraClustersRowAllowsInTheModelsSpace) {
    BSPModel model(smallScene());
    const Vector offset(0, 0, 1000);
    model.renderTransform = Transform(Matrix(), offset);
    model.setRenderBrush(Brush());
    // Above engine z >= 0: cluster 0, whose row lacks the untextured quad's cluster 1; the solid
    // quad (2 triangles) and the patch (32) are drawn, in two groups.
    model.render(lookingDown(offset + Vector(-32, 100, 32)));
    EXPECT_EQ(queued(model), std::pair(34, 2));
    // From cluster 1 every face is drawn, the quad listed by two leaves once.
    model.render(lookingDown(offset + Vector(-32, 100, -32)));
    EXPECT_EQ(queued(model), std::pair(36, 3));
    // Looking away from the level nothing is.
    model.render(Frustum::camera(1, 1, 1, 1e5f).transformed(Transform(Matrix(), offset + Vector(0, 500, 0))));
    EXPECT_EQ(queued(model), std::pair(0, 0));
}

TEST(BSPModel, SpheresAndPicksMeetTheCollisionMesh) {
    BSPModel model(smallScene());
    const Transform placed(Matrix(), Vector(0, 0, 1000));
    // Down onto the patch's middle, moved onto its curve at height 16: the sphere's centre stops
    // one radius above it.
    CollisionState state;
    const Line down{Vector(-32, 100, 1032), Vector(0, -200, 0)};
    ASSERT_TRUE(collideWith(down, 1, model, placed, kPolygonMethod, state));
    EXPECT_NEAR(100 - 200 * state.time, 17, 0.01f);
    EXPECT_NE(state.surface, nullptr);
    // A pick (radius 0) hits the untextured quad at height 8 from its front, which faces down.
    state.reset();
    ASSERT_TRUE(collideWith({Vector(-32, -100, 968), Vector(0, 200, 0)}, 0, model, placed, kPolygonMethod, state));
    EXPECT_NEAR(-100 + 200 * state.time, 8, 0.01f);
}

TEST(BSPModel, LightingModeSetsTheGroupBrushesAndCopiesShareTheLevel) {
    auto scene = smallScene();
    const auto fxOf = [&](size_t group) { return scene->groups()[group].brush.record().render.fx; };
    // Group 0 has lightmap 0, group 1 none.
    EXPECT_EQ(fxOf(0), 0x4000);
    EXPECT_EQ(fxOf(1), 0xC000);
    scene->setLighting(false);
    EXPECT_EQ(fxOf(0), 0xC000);
    scene->setLighting(true);
    EXPECT_EQ(fxOf(0), 0x4000);

    // A level whose lightmaps are outside the file draws every face as one without a lightmap.
    auto outside = std::make_shared<BspScene>(
        buildBspLevel(*readBsp(vexil::test::writeBsp(vexil::test::levelWithLightmapsOutside()))));
    for (size_t g = 0; g < outside->groups().size(); ++g) {
        EXPECT_EQ(outside->groups()[g].brush.record().render.fx, 0xC000) << g;
        EXPECT_EQ(outside->groups()[g].brush.record().textures[1], nullptr) << g;
    }

    std::weak_ptr<BspScene> watch = scene;
    auto original = std::make_unique<BSPModel>(std::move(scene));
    auto copy = original->clone();
    ASSERT_NE(copy->getModel()->getBSPModel(), nullptr);
    EXPECT_EQ(&copy->getModel()->getBSPModel()->scene(), &original->scene());
    original.reset();
    EXPECT_FALSE(watch.expired());
    copy.reset();
    EXPECT_TRUE(watch.expired());
}

}  // namespace
