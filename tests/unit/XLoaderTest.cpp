// The X loader through the loader table: real files of Debian's assimp-testmodels against what
// `assimp info` reports, a compressed file made here from a text one, and a small text file
// that shows each building rule.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine3d/anim/Animator.h"
#include "tests/support/AssimpModels.h"
#include "tests/support/BuiltModels.h"
#include "tests/support/XCompress.h"
#include "tests/unit/ModelLoading.h"

using namespace vexil;
using namespace vexil::engine3d;
using namespace vexil::engine3d::loaders;
using test::assimpModels;

namespace {

const std::filesystem::path assimpX = assimpModels / "X";

// A mesh at the top level; frame Body at (5, 6, 7) with a quad (its normals twice too long,
// too few texture coordinates, a vertex colour each, one textured material of alpha 0.5), a
// two-index face and an unused vertex; frame Arm below it at (0, 3, 0), moved from (0, 0, 0)
// to (4, 0, 0) over 10 frames; keys for a frame the file does not define.
std::vector<uint8_t> sampleFile() {
    const std::string text = R"(xof 0302txt 0032
Mesh Top { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; }
Frame Body {
  FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 5,6,7,1;; }
  Mesh Quad {
    5; 0;0;0;, 2;0;0;, 2;2;0;, 0;2;0;, 9;9;9;;
    2; 4;0,1,2,3;, 2;0,4;;
    MeshNormals { 5; 0;0;2;, 0;0;2;, 0;0;2;, 0;0;2;, 0;0;2;; 1; 4;0,0,0,0;; }
    MeshTextureCoords { 3; 0;0;, 1;0;, 1;1;; }
    MeshVertexColors { 5; 0;1;0;0;1;, 1;0;1;0;1;, 2;0;0;1;1;, 3;1;1;1;1;, 4;1;1;1;1;; }
    MeshMaterialList { 1; 2; 0,0;; Material { 1;0;0;0.5;; 0; 0;0;0;; 0;0;0;; TextureFilename { "SKIN.tga"; } } }
  }
  Frame Arm { FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,3,0,1;; } }
}
AnimationSet Walk {
  Animation { { Nobody } AnimationKey { 2; 1; 50;3;9,9,9;;; } { Arm } AnimationKey { 2; 2; 0;3;0,0,0;;, 10;3;4,0,0;;; } }
}
)";
    return {text.begin(), text.end()};
}

MeshModel& meshOf(Entity& entity) { return *entity.getModel()->getMeshModel(); }

}  // namespace

using XLoading = test::ModelLoading;

TEST_F(XLoading, FramesMeshesMaterialsAndAnimation) {
    graphics::texture::test::writeTarga(folder / "skin.tga", 2, 2, std::vector<uint32_t>(4, 0xFF808080));
    auto root = load(write("Sample.X", sampleFile()));
    ASSERT_TRUE(root);
    // The top-level mesh is the root's own, with computed normals.
    ASSERT_EQ(root->body().surfaceCount(), 1u);
    EXPECT_EQ(root->body().surface(0).triangleCount(), 1u);
    EXPECT_EQ(root->body().surface(0).vertices()[0].normal.length(), 1.0f);
    ASSERT_EQ(root->children().size(), 1u);
    Entity& body = *root->children()[0];
    EXPECT_EQ(body.name(), "Body");
    EXPECT_EQ(body.position(), Vector(5, 6, 7));
    ASSERT_EQ(body.children().size(), 1u);
    Entity& arm = *body.children()[0];
    EXPECT_EQ(arm.name(), "Arm");
    EXPECT_EQ(arm.worldPosition(), Vector(5, 9, 7));

    // The quad is a fan of two triangles; the two-index face and the unused vertex are left out.
    MeshBody& quad = meshOf(body).body();
    ASSERT_EQ(quad.surfaceCount(), 1u);
    Surface& surface = quad.surface(0);
    EXPECT_EQ(test::cornerPositions(surface),
              (std::vector<Vector>{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 0, 0}, {2, 2, 0}, {0, 2, 0}}));
    const Vertex& first = surface.vertices()[0];
    EXPECT_EQ(first.normal, Vector(0, 0, 1));
    EXPECT_EQ(first.coords[0].u, 0.0f);  // too few texture coordinates: none read
    EXPECT_EQ(surface.vertices()[2].coords[0].u, 0.0f);
    EXPECT_EQ((std::array{first.red, first.green, first.blue}), (std::array{1.0f, 0.0f, 0.0f}));
    // A textured material draws white, with its alpha.
    const auto& brush = surface.brush().record();
    EXPECT_EQ(brush.render.green, 1.0f);
    EXPECT_EQ(brush.render.alpha, 0.5f);
    EXPECT_TRUE(brush.textures[0]);

    // Keys of a frame the file lacks count for nothing, not even the length.
    ASSERT_TRUE(root->animator);
    EXPECT_EQ(root->animator->sequenceLength(0), 10);
    root->animator->animate(Animator::kLoop, 1, 0, 0);
    root->animator->update(5);
    EXPECT_EQ(arm.position(), Vector(2, 0, 0));
}

TEST_F(XLoading, HintsAndAMirroringLoaderMatrix) {
    const std::string file = write("sample.x", sampleFile());
    matrices.set("x", Transform(Matrix({1, 0, 0}, {0, 1, 0}, {0, 0, -1}), {}));
    auto mirrored = load(file);
    ASSERT_TRUE(mirrored);
    Entity& body = *mirrored->children()[0];
    EXPECT_EQ(body.position(), Vector(5, 6, -7));
    const Surface& surface = meshOf(body).body().surface(0);
    EXPECT_EQ(test::cornerPositions(surface),
              (std::vector<Vector>{{0, 0, 0}, {2, 2, 0}, {2, 0, 0}, {0, 0, 0}, {0, 2, 0}, {2, 2, 0}}));

    auto still = load(file, kLoadStatic);
    ASSERT_TRUE(still);
    EXPECT_FALSE(still->animator);
    auto sequence = load(file, kLoadSequence);
    ASSERT_TRUE(sequence && sequence->animator);
    const test::BuiltModel built = test::tallyBuilt(*sequence);
    EXPECT_EQ(built.entities, 3u);
    EXPECT_EQ(built.surfaces, 0u);
}

// What assimp reports, with these differences written down:
// - assimp makes a mesh per material; here each material is a surface of the frame's mesh.
// - assimp joins identical vertices; surfaces here hold every vertex their triangles use.
// - The engine always has a root entity above the file's frames; assimp adds one only when
//   the file has several top-level objects, so depth here is assimp's + 1 for a file with one
//   top-level frame.
// - assimp turns the file's left-handed space right-handed by negating z; the engine keeps it.
TEST_F(XLoading, RealFilesBuildWhatAssimpReports) {
    struct Case {
        const char* file;
        size_t surfaces, vertices, triangles, depth;
        Vector assimpMin, assimpMax;
    };
    // clang-format off
    const Case cases[] = {
        {"anim_test.x",                    1, 1720,  840,  3, {-1, -5, -1}, {1, 5, 1}},
        {"fromtruespace_bin32.x",          1, 4132, 6656,  2, {-7.447248f, -0.002438f, -3.043464f},
                                                              {4.673328f, 6.026821f, 0.060764f}},
        {"kwxport_test_cubewithvcolors.x", 3,   24,   12,  2, {-0.492126f, -0.492126f, -0.492126f},
                                                              {0.492126f, 0.492126f, 0.492126f}},
        {"test.x",                         1,   24,   12,  2, {-0.820374f, -0.680440f, -0.820374f},
                                                              {0.820374f, 0.960307f, 0.820374f}},
        {"test_cube_compressed.x",         1,   24,   12,  3, {-1, -1.000001f, -1}, {1, 1, 1}},
        {"BCN_Epileptic.X",                3, 3014, 5126, 14, {-0.308973f, -0.275913f, -0.881890f},
                                                              {0.276998f, 0.487909f, 1.024338f}},
        {"Testwuson.X",                    1, 3205, 3732, 12, {-0.459976f, -1.622242f, -1.515251f},
                                                              {0.459976f, 1.622242f, 0.000566f}},
    };
    // clang-format on
    if (!std::filesystem::exists(assimpX)) GTEST_SKIP() << "assimp-testmodels is not installed";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto root = load((assimpX / c.file).string());
        ASSERT_TRUE(root);
        const test::BuiltModel built = test::tallyBuilt(*root);
        EXPECT_EQ(built.surfaces, c.surfaces);
        EXPECT_EQ(built.vertices, c.vertices);
        EXPECT_EQ(built.triangles, c.triangles);
        EXPECT_EQ(built.depth, c.depth);
        EXPECT_NEAR(built.lo.x, c.assimpMin.x, 1e-4);
        EXPECT_NEAR(built.lo.y, c.assimpMin.y, 1e-4);
        EXPECT_NEAR(built.lo.z, -c.assimpMax.z, 1e-4);
        EXPECT_NEAR(built.hi.x, c.assimpMax.x, 1e-4);
        EXPECT_NEAR(built.hi.y, c.assimpMax.y, 1e-4);
        EXPECT_NEAR(built.hi.z, -c.assimpMin.z, 1e-4);
    }
}

// A bone frame of a real animated file moves between two times.
TEST_F(XLoading, RealAnimationMovesTheBones) {
    if (!std::filesystem::exists(assimpX)) GTEST_SKIP() << "assimp-testmodels is not installed";
    auto root = load((assimpX / "anim_test.x").string());
    ASSERT_TRUE(root && root->animator);
    EXPECT_GT(root->animator->sequenceLength(0), 0);
    std::vector<Entity*> frames;
    root->forEachPreOrder([&](Entity& e) { frames.push_back(&e); });
    root->animator->animate(Animator::kLoop, 1, 0, 0);
    std::vector<Transform> before;
    for (Entity* frame : frames) before.push_back(frame->worldTransform());
    root->animator->update(float(root->animator->sequenceLength(0)) / 2);
    size_t moved = 0;
    for (size_t i = 0; i < frames.size(); ++i) moved += !(frames[i]->worldTransform() == before[i]);
    EXPECT_GT(moved, 0u);
}

// A compressed file made from a text one builds the same mesh.
TEST_F(XLoading, CompressedFileBuildsAsItsText) {
    if (!std::filesystem::exists(assimpX)) GTEST_SKIP() << "assimp-testmodels is not installed";
    const std::vector<uint8_t> text = test::fileBytes(assimpX / "test.x");
    auto plain = load(write("text.x", text));
    auto packed = load(write("packed.x", test::compressXFile(text)));
    ASSERT_TRUE(plain && packed);
    const MeshBody& a = meshOf(*plain->children().at(0)).body();
    const MeshBody& b = meshOf(*packed->children().at(0)).body();
    ASSERT_EQ(a.surfaceCount(), b.surfaceCount());
    for (size_t s = 0; s < a.surfaceCount(); ++s) {
        EXPECT_EQ(test::cornerPositions(a.surface(s)), test::cornerPositions(b.surface(s)));
    }
}

TEST_F(XLoading, MalformedFilesLoadNothing) {
    EXPECT_FALSE(load((folder / "missing.x").string()));
    std::vector<uint8_t> cut = sampleFile();
    cut.resize(cut.size() / 2);
    EXPECT_FALSE(load(write("cut.x", cut)));
    ASSERT_TRUE(std::filesystem::exists(assimpX)) << "scripts/bootstrap installs assimp-testmodels";
    EXPECT_FALSE(load((assimpModels / "invalid/empty.x").string()));
    // A compressed file with a damaged block (no extension of its own: copied as .x).
    EXPECT_FALSE(load(write("damaged.x", test::fileBytes(assimpX / "OV_GetNextToken"))));
}
