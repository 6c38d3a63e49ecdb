#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "engine3d/anim/Animator.h"
#include "engine3d/geom/Angles.h"
#include "engine3d/loaders/ModelFiles.h"
#include "engine3d/loaders/V3dLoader.h"
#include "tests/support/V3dSamples.h"
#include "tests/unit/TextureTestSupport.h"

using namespace vexil;
using namespace vexil::engine3d;
using namespace vexil::engine3d::loaders;
using graphics::texture::Brush;
using graphics::texture::TextureLibrary;
namespace tt = graphics::texture::test;
namespace fs = std::filesystem;

namespace {

struct V3dLoading : ::testing::Test {
    void SetUp() override {
        folder = tt::scratchFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The sample's textures: "Wall.TGA" and "maps\detail.tga", found beside the model
        // whatever their letter case.
        tt::writeTarga(folder / "Models" / "wall.tga", 2, 2, std::vector<uint32_t>(4, 0xFF808080));
        tt::writeTarga(folder / "Models" / "DETAIL.TGA", 4, 4, std::vector<uint32_t>(16, 0xFF00FF00));
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string write(const std::string& name, const std::vector<uint8_t>& bytes) {
        const fs::path path = folder / "Models" / name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path.string();
    }
    std::unique_ptr<MeshModel> load(const std::string& path, int hints = kLoadAnimated) {
        return loadModelFile(path, hints, matrices, textures);
    }

    fs::path folder;
    tt::TestCanvasStore canvases;
    TextureLibrary textures{canvases, tt::testDevice()};
    LoaderMatrices matrices;
};

std::vector<Vector> positions(const Surface& surface) {
    std::vector<Vector> result;
    for (const Vertex& v : surface.vertices()) result.push_back(v.position);
    return result;
}

}  // namespace

TEST_F(V3dLoading, ATexturedHierarchyBecomesEntitiesSurfacesBrushesAndTextures) {
    // Upper-case extension and file name: the name is lower-cased and found ignoring case.
    write("Sample.V3D", test::writeV3d(test::sampleV3d()));
    auto root = load((folder / "models" / "SAMPLE.v3d").string());
    ASSERT_TRUE(root);
    EXPECT_TRUE(textures.directory().empty());
    EXPECT_EQ(root->name(), "root");
    ASSERT_EQ(root->children().size(), 2u);
    Entity& bone = *root->children()[1];
    EXPECT_EQ(bone.name(), "bone2");
    EXPECT_EQ(bone.position(), Vector(1, 0, 0));
    EXPECT_FALSE(bone.getModel());  // a bone is a pivot

    // The mesh brush: colour, alpha, shininess, blend and fx as written.
    const auto& meshBrush = root->brush.record().render;
    EXPECT_EQ(meshBrush.red, 0.2f);
    EXPECT_EQ(meshBrush.alpha, 0.5f);
    EXPECT_EQ(meshBrush.fx, 16);

    // Two surfaces: brush 0 and a default brush; vertices 1 and 2 are in both.
    MeshBody& body = root->body();
    ASSERT_EQ(body.surfaceCount(), 2u);
    Brush plain;
    Surface* untextured = body.findSurface(plain);
    ASSERT_TRUE(untextured);
    Surface& textured = body.surface(&body.surface(0) == untextured ? 1 : 0);
    EXPECT_EQ(positions(textured), (std::vector<Vector>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
    EXPECT_EQ(positions(*untextured), (std::vector<Vector>{{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}));
    const Vertex& corner = untextured->vertices()[1];
    EXPECT_EQ(corner.normal, Vector(0, 0, -1));  // the file's normals are kept
    EXPECT_EQ(corner.green, 0.5f);
    EXPECT_EQ(corner.coords[1].v, 3.f);
    EXPECT_EQ(corner.bone, 2);

    // Brush 0: texture 0 on layer 0, texture 1 (flags 0x10009) on layer 2.
    const auto& record = textured.brush().record();
    EXPECT_EQ(record.render.shininess, 0.75f);
    EXPECT_EQ(record.render.fx, 2);
    ASSERT_TRUE(record.textures[0] && record.textures[2]);
    EXPECT_FALSE(record.textures[1]);
    EXPECT_EQ(record.textures[0]->blend, 2);
    const auto& detail = *record.textures[2];
    EXPECT_EQ(detail.flags() & 0xFFFF, 9 | 0x1000);
    EXPECT_EQ(detail.coords, 1);
    EXPECT_EQ(detail.blend, 3);
    EXPECT_EQ(detail.frame(0)->canvas().width(), 4);
    // Position, scale and rotation as the texture commands set them.
    ASSERT_TRUE(record.textures[2]->matrix());
    const auto& m = record.textures[2]->matrix()->m;
    EXPECT_NEAR(m[2][0], -0.5f, 1e-6);
    EXPECT_NEAR(m[0][0], 0.5f * std::cos(radians(-30)), 1e-6);
}

TEST_F(V3dLoading, NormalsAreMadeWhenTheLastVertexChunkHasNone) {
    V3dFile file = test::sampleV3d();
    file.nodes[0].mesh->hasNormals = false;
    for (auto& v : file.nodes[0].mesh->vertices) v.normal = {};
    auto root = buildV3d(file, textures);
    ASSERT_TRUE(root);
    for (const auto& surface : root->body().surfaces()) {
        // (v1 - v0) x (v2 - v0) of the triangles in the xy plane.
        for (const Vertex& v : surface->vertices()) EXPECT_NEAR(v.normal.z, 1, 1e-6);
    }
}

TEST_F(V3dLoading, WhatLoadsNothing) {
    V3dFile boneRoot = test::sampleV3d();
    boneRoot.nodes[0].mesh.reset();
    boneRoot.nodes[0].bone = true;
    auto bytes = test::writeV3d(test::sampleV3d());
    const std::string cut = write("cut.v3d", std::vector<uint8_t>(bytes.begin(), bytes.end() - 1));
    const std::string whole = write("whole.v3d", bytes);
    fs::copy_file(whole, folder / "Models" / "whole.obj");
    fs::copy_file(whole, folder / "Models" / "whole");

    EXPECT_FALSE(buildV3d(boneRoot, textures));
    EXPECT_FALSE(load(cut));
    EXPECT_FALSE(load((folder / "Models" / "missing.v3d").string()));
    EXPECT_FALSE(load((folder / "Models" / "whole.obj").string()));
    EXPECT_FALSE(load((folder / "Models" / "whole").string()));
    EXPECT_TRUE(textures.directory().empty());
    EXPECT_TRUE(load(whole));
}

TEST_F(V3dLoading, MissingTexturesLeaveTheirLayersEmpty) {
    fs::remove(folder / "Models" / "DETAIL.TGA");
    auto root = load(write("sample.v3d", test::writeV3d(test::sampleV3d())));
    ASSERT_TRUE(root);
    bool layerZero = false;
    for (const auto& surface : root->body().surfaces()) {
        const auto& record = surface->brush().record();
        EXPECT_FALSE(record.textures[2]);
        layerZero = layerZero || record.textures[0];
    }
    EXPECT_TRUE(layerZero);
}

TEST_F(V3dLoading, KeysAndLengthsBecomeAnimatorsThatPlayBack) {
    auto root = buildV3d(test::sampleV3d(), textures);
    ASSERT_TRUE(root && root->animator);
    // Skinned: the mesh and its two bones, each bound to its pose at load.
    EXPECT_EQ(root->body().bones.size(), 3u);
    Entity& bone = *root->children()[1];
    EXPECT_TRUE(bone.getObject()->pendingAnimation.empty());  // taken by the animator
    root->animator->animate(Animator::kLoop, 1, 0, 0);
    root->animator->update(5);
    EXPECT_EQ(bone.position(), Vector(1, 1, 0));          // halfway between the keys of frames 0 and 10
    EXPECT_EQ(bone.scale(), Vector(2, 2, 2));             // one scale key holds at all times
    EXPECT_NEAR(bone.rotation().v.y, 0.38268343f, 1e-6);  // half of the quarter turn about y

    // Keys without a length (no ANIM chunk, or a length of 0): keys but no animator.
    V3dFile still = test::sampleV3d();
    still.nodes[0].mesh->bones.clear();
    for (auto& v : still.nodes[0].mesh->vertices) v.bone = 0;
    still.nodes[0].keys = still.nodes[1].keys;
    still.nodes[0].frames = 0;
    auto model = buildV3d(still, textures);
    ASSERT_TRUE(model);
    EXPECT_FALSE(model->animator);
    EXPECT_TRUE(model->pendingAnimation.hasPositionKeys());
    // A length on a node without bones animates its subtree.
    still.nodes[0].frames = 4;
    auto animated = buildV3d(still, textures);
    ASSERT_TRUE(animated && animated->animator);
    EXPECT_TRUE(animated->pendingAnimation.empty());
}
