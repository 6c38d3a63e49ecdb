#include <gtest/gtest.h>

#include <cmath>

#include "engine3d/anim/Animator.h"
#include "engine3d/anim/Skinning.h"
#include "engine3d/entity/World.h"
#include "engine3d/geom/Angles.h"
#include "engine3d/kinds/Pivot.h"
#include "engine3d/mesh/MeshModel.h"
#include "engine3d/mesh/SurfaceUpload.h"
#include "tests/support/VectorExpect.h"

namespace vexil::engine3d {
namespace {

Transform worldPlacement(Object& object) { return object.worldTransform(); }

// A strip along x from 0 to 4 made of two bones: the upper arm (bone 1) holds the vertices
// below x = 2, the forearm (bone 2), a child of the upper arm at x = 2, the rest. Index 0 of
// the animator's list is the mesh itself.
class SkinnedStrip : public testing::Test {
protected:
    SkinnedStrip() {
        mesh = world.add(std::make_unique<MeshModel>(), nullptr).getModel()->getMeshModel();
        upper = world.add(std::make_unique<Pivot>(), mesh).getObject();
        fore = world.add(std::make_unique<Pivot>(), upper).getObject();
        fore->setPosition({2, 0, 0});
        surface = &mesh->body().createSurface(graphics::texture::Brush());
        for (float x : {0.f, 1.f, 2.f, 3.f, 4.f}) {
            for (float y : {-0.5f, 0.5f}) {
                Vertex v;
                v.position = {x, y, 0};
                v.normal = {1, 0, 0};
                v.red = 1;
                v.bone = x < 2 ? 1 : 2;
                surface->addVertex(v);
            }
        }
        for (uint16_t i = 0; i + 3 < 10; i += 2) {
            surface->addTriangle({{i, uint16_t(i + 2), uint16_t(i + 1)}});
            surface->addTriangle({{uint16_t(i + 1), uint16_t(i + 2), uint16_t(i + 3)}});
        }
        Object* list[] = {mesh, upper, fore};
        mesh->animator = std::make_unique<Animator>(list, 10);
        createBones(*mesh);
    }

    graphics::scene::VertexBuffer& skin() {
        skinMesh(*mesh, &worldPlacement);
        return *surface->hardware().buffer;
    }

    static Vector position(const graphics::scene::Vertex& v) { return {v.x, v.y, v.z}; }
    static Vector normal(const graphics::scene::Vertex& v) { return {v.nx, v.ny, v.nz}; }

    EntityRegistry live;
    World world{live};
    MeshModel* mesh;
    Object *upper, *fore;
    Surface* surface;
};

void expectNear(const Vector& actual, const Vector& expected) { test::expectNear(actual, expected, 1e-4f); }

TEST_F(SkinnedStrip, BonesAreTheInversePoseAtBinding) {
    const std::vector<Transform>& bones = mesh->body().bones;
    ASSERT_EQ(bones.size(), 3u);
    expectNear(bones[2] * Vector(3, 1, 0), {1, 1, 0});
    // At rest the strip is drawn where it was modelled.
    graphics::scene::VertexBuffer& buffer = skin();
    for (size_t v = 0; v < surface->vertexCount(); ++v) {
        expectNear(position(buffer.vertices()[v]), surface->vertices()[v].position);
    }
    EXPECT_EQ(buffer.vertices()[0].color, 0xFFFF0000u);
    EXPECT_EQ(buffer.indices()[1], 2);
}

TEST_F(SkinnedStrip, VerticesFollowTheirBonesAsTheyAnimate) {
    // The forearm bends left over ten frames; the whole arm is carried up by the mesh.
    fore->pendingAnimation.setRotationKey(0, Quat());
    fore->pendingAnimation.setRotationKey(10, Quat::fromAngles(0, radians(90), 0));
    mesh->animator->addSequence(10);
    mesh->animator->animate(1, 1, 1, 0);
    for (int i = 0; i < 5; ++i) mesh->animate(1);
    mesh->setPosition({0, 10, 0});

    const float c = std::sqrt(0.5f);
    struct Case {
        size_t vertex;
        Vector position, normal;
    } cases[] = {
        {0, {0, 9.5f, 0}, {1, 0, 0}},  // upper arm: carried only
        {3, {1, 10.5f, 0}, {1, 0, 0}},
        {4, {2, 9.5f, 0}, {c, 0, c}},              // at the elbow, on the forearm
        {7, {2 + c, 10.5f, c}, {c, 0, c}},         // x = 3: one unit along the bent forearm
        {8, {2 + 2 * c, 9.5f, 2 * c}, {c, 0, c}},  // the tip
    };
    graphics::scene::VertexBuffer& buffer = skin();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.vertex);
        expectNear(position(buffer.vertices()[k.vertex]), k.position);
        expectNear(normal(buffer.vertices()[k.vertex]), k.normal);
    }
    // The mesh's own vertices are not touched.
    expectNear(surface->vertices()[8].position, {4, -0.5f, 0});

    // A scaled bone scales normals by the cofactor matrix, not renormalised.
    fore->setRotation(Quat());
    fore->setScale({2, 2, 2});
    expectNear(normal(skin().vertices()[8]), {4, 0, 0});
    expectNear(position(skin().vertices()[8]), {6, 9, 0});
}

TEST_F(SkinnedStrip, AnUnchangedPoseWritesNothing) {
    graphics::scene::VertexBuffer& buffer = skin();
    uint64_t version = buffer.version();
    skin();
    EXPECT_EQ(buffer.version(), version);

    fore->setPosition({2, 1, 0});
    skin();
    EXPECT_GT(buffer.version(), version);
    version = buffer.version();
    expectNear(position(buffer.vertices()[8]), {4, 0.5f, 0});

    // An edit of the geometry is drawn deformed although the bones stayed.
    surface->setPosition(9, {5, 0.5f, 0});
    skin();
    EXPECT_GT(buffer.version(), version);
    expectNear(position(buffer.vertices()[9]), {5, 1.5f, 0});
    expectNear(position(buffer.vertices()[8]), {4, 0.5f, 0});

    // When the buffer was written by someone else since (here the plain upload of a colour
    // change, which writes undeformed vertices), the next call writes it again.
    surface->setColor(0, 0, 0, 1);
    uploadSurface(*surface);
    expectNear(position(buffer.vertices()[8]), {4, -0.5f, 0});
    skin();
    expectNear(position(buffer.vertices()[8]), {4, 0.5f, 0});
}

TEST_F(SkinnedStrip, OddBonesAndObjectsStayInBounds) {
    // A bone index without a bone uses bone 0 (the mesh); a freed bone keeps its last matrix.
    surface->editVertices(false)[0].bone = 7;
    surface->editVertices(false)[1].bone = -1;
    mesh->setPosition({0, 0, 1});
    fore->setPosition({2, 1, 0});
    skin();
    world.free(*fore);
    const graphics::scene::VertexBuffer& buffer = skin();
    expectNear(position(buffer.vertices()[0]), {0, -0.5f, 1});
    expectNear(position(buffer.vertices()[1]), {0, 0.5f, 1});
    expectNear(position(buffer.vertices()[8]), {4, 0.5f, 1});

    // Without an animator the mesh is drawn as modelled, at its place.
    mesh->animator.reset();
    expectNear(position(skin().vertices()[8]), {4, -0.5f, 1});
}

}  // namespace
}  // namespace vexil::engine3d
