// The 3DS loader through the loader table: real files of Debian's assimp-testmodels against
// what `assimp info` reports, and a small file built here that shows each building rule.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine3d/anim/Animator.h"
#include "tests/support/AssimpModels.h"
#include "tests/support/BuiltModels.h"
#include "tests/support/ByteWriter.h"
#include "tests/unit/ModelLoading.h"

using namespace vexil;
using namespace vexil::engine3d;
using namespace vexil::engine3d::loaders;
using graphics::texture::Brush;
using test::assimpModels;
using test::ByteWriter;
using test::chunk;

namespace {

ByteWriter positionTrack(std::initializer_list<std::pair<uint32_t, Vector>> keys) {
    ByteWriter track = ByteWriter().u16(0).u32(0).u32(0).u16(uint16_t(keys.size())).u16(0);
    for (const auto& [frame, p] : keys) track.u32(frame).u16(0).floats({p.x, p.y, p.z});
    return track;
}

ByteWriter node(const std::string& name, uint16_t id, uint16_t parent, const ByteWriter& more = {}) {
    return chunk(0xB002, chunk(0xB010, ByteWriter().text(name).u16(0).u16(0).u16(parent)) +
                             chunk(0xB030, ByteWriter().u16(id)) + more);
}

// Materials "Tex" (red, with the texture skin.tga) and "Plain" (byte colour); object "Tri" with
// four vertices (the last unused) and four faces: one per material and two without a group;
// object "Pole" placed at (10, 20, 30) by its mesh matrix. The keyframer (length 20) hangs
// Pole (pivot (1, 0, 0)) below the dummy "Hinge", which moves from (0, 0, 0) to (2, 0, 0); a
// second node of Pole and a node whose parent is missing are dropped.
std::vector<uint8_t> sampleFile() {
    ByteWriter tex = chunk(0xAFFF, chunk(0xA000, ByteWriter().text("Tex")) +
                                       chunk(0xA020, chunk(0x0010, ByteWriter().floats({1, 0, 0}))) +
                                       chunk(0xA200, chunk(0xA300, ByteWriter().text("SKIN.TGA"))));
    ByteWriter plain = chunk(0xAFFF, chunk(0xA000, ByteWriter().text("Plain")) +
                                         chunk(0xA020, chunk(0x0011, ByteWriter().u8(0).u8(51).u8(255))));
    ByteWriter faces = ByteWriter().u16(4);
    for (uint16_t index : {0, 1, 2, 0, 0, 2, 1, 0, 0, 1, 2, 0, 1, 2, 0, 0}) faces.u16(index);
    faces = faces + chunk(0x4130, ByteWriter().text("Tex").u16(1).u16(0)) +
            chunk(0x4130, ByteWriter().text("Plain").u16(1).u16(1));
    ByteWriter tri = chunk(0x4110, ByteWriter().u16(4).floats({1, 2, 3, 4, 2, 3, 1, 5, 3, 9, 9, 9})) +
                     chunk(0x4120, faces) + chunk(0x4140, ByteWriter().u16(4).floats({0, 0.25f, 1, 0, 0, 1, 0, 0}));
    ByteWriter pole = chunk(0x4110, ByteWriter().u16(3).floats({10, 20, 30, 11, 20, 30, 10, 21, 30})) +
                      chunk(0x4120, ByteWriter().u16(1).u16(0).u16(1).u16(2).u16(0)) +
                      chunk(0x4160, ByteWriter().floats({1, 0, 0, 0, 1, 0, 0, 0, 1, 10, 20, 30}));
    ByteWriter editor = tex + plain + chunk(0x4000, ByteWriter().text("Tri") + chunk(0x4100, tri)) +
                        chunk(0x4000, ByteWriter().text("Pole") + chunk(0x4100, pole));
    ByteWriter keyframer =
        chunk(0xB00A, ByteWriter().u16(5).text("scene").u16(20)) +
        node("$$$DUMMY", 0, 0xFFFF,
             chunk(0xB011, ByteWriter().text("Hinge")) + chunk(0xB020, positionTrack({{0, {}}, {20, {2, 0, 0}}}))) +
        node("Pole", 1, 0, chunk(0xB013, ByteWriter().floats({1, 0, 0}))) + node("Pole", 2, 0xFFFF) +
        node("$$$DUMMY", 3, 7, chunk(0xB011, ByteWriter().text("Ghost")));
    return chunk(0x4D4D, chunk(0x3D3D, editor) + chunk(0xB000, keyframer)).data;
}

Surface* surfaceColoured(MeshModel& mesh, float red, float green, float blue) {
    for (const auto& surface : mesh.body().surfaces()) {
        const auto& render = surface->brush().record().render;
        if (render.red == red && render.green == green && render.blue == blue) return surface.get();
    }
    return nullptr;
}

Surface* surfaceTextured(MeshModel& mesh) {
    for (const auto& surface : mesh.body().surfaces())
        if (surface->brush().record().textures[0]) return surface.get();
    return nullptr;
}

}  // namespace

using ThreeDsLoading = test::ModelLoading;

TEST_F(ThreeDsLoading, MeshesMaterialsAndTheKeyframerHierarchy) {
    graphics::texture::test::writeTarga(folder / "skin.tga", 2, 2, std::vector<uint32_t>(4, 0xFF808080));
    auto root = load(write("Sample.3DS", sampleFile()));
    ASSERT_TRUE(root);
    ASSERT_EQ(root->children().size(), 2u);
    auto& tri = *root->children()[0]->getModel()->getMeshModel();
    Entity& hinge = *root->children()[1];
    EXPECT_EQ(tri.name(), "Tri");
    EXPECT_EQ(hinge.name(), "Hinge");
    ASSERT_EQ(hinge.children().size(), 1u);
    Entity& pole = *hinge.children()[0];
    EXPECT_EQ(pole.name(), "Pole");

    // One surface per material and one for the faces without a group; the textured material
    // draws white, the unused vertex is dropped.
    ASSERT_EQ(tri.body().surfaceCount(), 3u);
    Surface* textured = surfaceTextured(tri);
    ASSERT_TRUE(textured);
    EXPECT_EQ(textured->brush().record().render.green, 1.0f);
    Surface* plain = surfaceColoured(tri, 0, 0.2f, 1);
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->brush().record().textures[0]);
    EXPECT_EQ(test::tallyBuilt(tri).vertices, 9u);
    Brush none;
    Surface* ungrouped = tri.body().findSurface(none);
    ASSERT_TRUE(ungrouped);
    EXPECT_EQ(ungrouped->triangleCount(), 2u);
    // y and z exchanged, so faces wind the other way; texture v flipped.
    EXPECT_EQ(test::cornerPositions(*ungrouped)[0], Vector(1, 3, 2));
    EXPECT_EQ(test::cornerPositions(*ungrouped)[1], Vector(1, 3, 5));
    EXPECT_EQ(test::cornerPositions(*ungrouped)[2], Vector(4, 3, 2));
    EXPECT_EQ(ungrouped->vertices()[0].coords[0].v, 0.75f);
    EXPECT_EQ(ungrouped->vertices()[0].coords[1].v, 0.75f);
    EXPECT_NE(ungrouped->vertices()[0].normal, Vector());

    // Pole keeps its place in the world when it moves below Hinge; its vertices are held
    // relative to the mesh matrix and moved by -pivot.
    EXPECT_EQ(pole.worldPosition(), Vector(10, 30, 20));
    auto& poleMesh = *pole.getModel()->getMeshModel();
    EXPECT_EQ(test::tallyBuilt(poleMesh).lo, Vector(9, 30, 20));

    // The root's animator moves Hinge, and Pole with it.
    ASSERT_TRUE(root->animator);
    EXPECT_EQ(root->animator->sequenceLength(0), 20);
    root->animator->animate(Animator::kLoop, 1, 0, 0);
    root->animator->update(10);
    EXPECT_EQ(hinge.position(), Vector(1, 0, 0));
    EXPECT_EQ(pole.worldPosition(), Vector(11, 30, 20));
}

TEST_F(ThreeDsLoading, HintsAndTheLoaderMatrix) {
    const std::string file = write("sample.3ds", sampleFile());
    // Without conversion positions stay and faces keep their winding.
    matrices.set("3ds", Transform());
    auto plain = load(file);
    ASSERT_TRUE(plain);
    Brush none;
    Surface* ungrouped = plain->children()[0]->getModel()->getMeshModel()->body().findSurface(none);
    ASSERT_TRUE(ungrouped);
    EXPECT_EQ(test::cornerPositions(*ungrouped)[1], Vector(4, 2, 3));

    // LoadMesh's load has no animator; LoadAnimSeq's has the hierarchy and keys, no geometry.
    auto still = load(file, kLoadStatic);
    ASSERT_TRUE(still);
    EXPECT_FALSE(still->animator);
    auto sequence = load(file, kLoadSequence);
    ASSERT_TRUE(sequence);
    ASSERT_TRUE(sequence->animator);
    const test::BuiltModel built = test::tallyBuilt(*sequence);
    EXPECT_EQ(built.entities, 4u);
    EXPECT_EQ(built.depth, 3u);
    EXPECT_EQ(built.surfaces, 0u);
}

// What assimp reports, with these differences written down:
// - assimp makes a mesh per material and shares one mesh among objects that are alike
//   (test1.3ds: 9 boxes of 12 faces over 5 meshes, 60 faces); here each object is a mesh of its
//   own and each material a surface of it.
// - assimp gives every face its own corners and then joins identical ones; surfaces here hold
//   the vertices their faces use, so vertices differ where faces share positions but not
//   texture coordinates, or share vertices across materials.
// - The engine always has a root above the objects; assimp's depth counts its own root node.
// - Bounds: assimp maps the file's z-up space by (x, y, z) -> (x, z, -y), the default loader
//   matrix by (x, y, z) -> (x, z, y), so z is negated between the two. Files with a keyframer
//   are placed by assimp at their first keys, which the engine applies only when animating, so
//   only files without one compare here.
TEST_F(ThreeDsLoading, RealFilesBuildWhatAssimpReports) {
    struct Case {
        const char* file;
        size_t surfaces, vertices, triangles, depth;
    };
    const Case cases[] = {
        {"3DS/fels.3ds", 1, 386, 768, 2},
        {"3DS/testFormatDetection", 4, 762, 1368, 2},
        {"3DS/test1.3ds", 9, 288, 108, 2},
        {"3DS/cubes_with_alpha.3DS", 5, 130, 60, 2},
        {"3DS/CameraRollAnimWithChildObject.3ds", 2, 52, 24, 2},
        {"3DS/RotatingCube.3DS", 1, 26, 12, 2},
    };
    if (!std::filesystem::exists(assimpModels / "3DS")) GTEST_SKIP() << "assimp-testmodels is not installed";
    // A file without an extension is copied under one: the extension picks the loader.
    auto modelFile = [&](const std::string& file) {
        if (file.ends_with("testFormatDetection")) return write("detection.3ds", test::fileBytes(assimpModels / file));
        return (assimpModels / file).string();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto root = load(modelFile(c.file));
        ASSERT_TRUE(root);
        const test::BuiltModel built = test::tallyBuilt(*root);
        EXPECT_EQ(built.surfaces, c.surfaces);
        EXPECT_EQ(built.vertices, c.vertices);
        EXPECT_EQ(built.triangles, c.triangles);
        EXPECT_EQ(built.depth, c.depth);
    }
    const struct {
        const char* file;
        Vector assimpMin, assimpMax;
    } bounds[] = {
        {"3DS/fels.3ds", {-2.221913f, -2.564741f, -0.121266f}, {1.282885f, 2.116860f, 3.084285f}},
        {"3DS/testFormatDetection", {-3.114895f, -1.649329f, -4.0f}, {3.114895f, 1.649329f, 4.0f}},
    };
    for (const auto& c : bounds) {
        SCOPED_TRACE(c.file);
        auto root = load(modelFile(c.file));
        ASSERT_TRUE(root);
        const test::BuiltModel built = test::tallyBuilt(*root);
        EXPECT_NEAR(built.lo.x, c.assimpMin.x, 1e-4);
        EXPECT_NEAR(built.hi.x, c.assimpMax.x, 1e-4);
        EXPECT_NEAR(built.lo.y, c.assimpMin.y, 1e-4);
        EXPECT_NEAR(built.hi.y, c.assimpMax.y, 1e-4);
        EXPECT_NEAR(built.lo.z, -c.assimpMax.z, 1e-4);
        EXPECT_NEAR(built.hi.z, -c.assimpMin.z, 1e-4);
    }
}

TEST_F(ThreeDsLoading, RealAnimationTurnsTheCube) {
    if (!std::filesystem::exists(assimpModels / "3DS")) GTEST_SKIP() << "assimp-testmodels is not installed";
    auto root = load((assimpModels / "3DS/RotatingCube.3DS").string());
    ASSERT_TRUE(root && root->animator);
    ASSERT_EQ(root->children().size(), 1u);
    Entity& cube = *root->children()[0];
    root->animator->animate(Animator::kLoop, 1, 0, 0);
    root->animator->update(1);
    const Quat early = cube.rotation();
    root->animator->update(30);
    EXPECT_LT(std::fabs(early.dot(cube.rotation())), 0.999f);
}

TEST_F(ThreeDsLoading, MalformedFilesLoadNothing) {
    EXPECT_FALSE(load((folder / "missing.3ds").string()));
    std::vector<uint8_t> cut = sampleFile();
    cut.resize(cut.size() - 3);
    EXPECT_FALSE(load(write("cut.3ds", cut)));
    ASSERT_TRUE(std::filesystem::exists(assimpModels / "invalid/empty.3ds"))
        << "scripts/bootstrap installs assimp-testmodels";
    EXPECT_FALSE(load((assimpModels / "invalid/empty.3ds").string()));
}
