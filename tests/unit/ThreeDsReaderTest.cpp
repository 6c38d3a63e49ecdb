// The 3DS reader on files of Debian's assimp-testmodels, checked against what `assimp info -r`
// reports for them, and on small files built here that show each rule of the bounded reader.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "engine3d/loaders/ThreeDsReader.h"
#include "tests/support/AssimpModels.h"
#include "tests/support/ByteWriter.h"
#include "tests/support/ModelSamples.h"

using namespace vexil::engine3d;
using vexil::test::assimpModels;
using vexil::test::ByteWriter;
using vexil::test::chunk;
using vexil::test::fileBytes;

namespace {

size_t faceCount(const ThreeDsFile& file) {
    size_t faces = 0;
    for (const ThreeDsObject& object : file.objects)
        for (const ThreeDsMesh& mesh : object.meshes) faces += mesh.faces.size();
    return faces;
}

// Corners of the box around every vertex a face uses.
std::pair<Vector, Vector> usedBounds(const ThreeDsFile& file) {
    Vector lo(1e30f, 1e30f, 1e30f), hi(-1e30f, -1e30f, -1e30f);
    for (const ThreeDsObject& object : file.objects)
        for (const ThreeDsMesh& mesh : object.meshes)
            for (const ThreeDsFace& face : mesh.faces)
                for (uint16_t index : {face.a, face.b, face.c}) {
                    const Vector& v = mesh.vertices[index];
                    lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
                    hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
                }
    return {lo, hi};
}

ReadResult<ThreeDsFile> read(const ByteWriter& file) { return readThreeDs(file.data); }

// A file with one object "Box" whose mesh has the given chunks.
ByteWriter fileWithMesh(const ByteWriter& meshChunks) {
    return chunk(0x4D4D, chunk(0x3D3D, chunk(0x4000, ByteWriter().text("Box") + chunk(0x4100, meshChunks))));
}

ByteWriter triangleVertices() { return chunk(0x4110, ByteWriter().u16(3).floats({0, 0, 0, 1, 0, 0, 0, 1, 0})); }

}  // namespace

// Faces and meshes as assimp counts them. assimp gives every face its own three vertices, so
// its vertex count is 3 x faces where the file shares them; the counts here are the file's.
// assimp also splits a mesh by material (testFormatDetection: its 4 meshes are one mesh with 4
// material groups here) and adds camera nodes, which the keyframer reading here leaves out.
TEST(ThreeDsReader, RealFilesHoldWhatAssimpReports) {
    struct Case {
        const char* file;
        size_t meshes, vertices, faces, materials, nodes;
    };
    const Case cases[] = {
        {"3DS/CameraRollAnim.3ds", 1, 26, 12, 0, 1},
        {"3DS/CameraRollAnimWithChildObject.3ds", 2, 52, 24, 0, 2},
        {"3DS/TargetCameraAnim.3ds", 1, 26, 12, 0, 1},
        {"3DS/RotatingCube.3DS", 1, 26, 12, 0, 1},
        {"3DS/cube_with_diffuse_texture.3DS", 1, 32, 12, 1, 1},
        {"3DS/cube_with_specular_texture.3DS", 1, 32, 12, 1, 1},
        {"3DS/cubes_with_alpha.3DS", 5, 130, 60, 5, 5},
        {"3DS/fels.3ds", 1, 386, 768, 1, 0},
        {"3DS/test1.3ds", 9, 288, 108, 3, 9},
        {"3DS/testFormatDetection", 1, 762, 1368, 4, 1},
    };
    if (!std::filesystem::exists(assimpModels / "3DS")) GTEST_SKIP() << "assimp-testmodels is not installed";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto result = readThreeDs(fileBytes(assimpModels / c.file));
        ASSERT_TRUE(result) << result.error;
        const ThreeDsFile& file = *result.value;
        size_t meshes = 0, vertices = 0;
        for (const ThreeDsObject& object : file.objects) {
            meshes += object.meshes.size();
            for (const ThreeDsMesh& mesh : object.meshes) vertices += mesh.vertices.size();
        }
        EXPECT_EQ(meshes, c.meshes);
        EXPECT_EQ(vertices, c.vertices);
        EXPECT_EQ(faceCount(file), c.faces);
        EXPECT_EQ(file.materials.size(), c.materials);
        EXPECT_EQ(file.nodes.size(), c.nodes);
    }
}

// assimp turns the file's z-up space into y-up by (x, y, z) -> (x, z, -y); the engine's default
// loader matrix exchanges y and z instead. Files with a keyframer are placed by assimp at their
// first keys, which the engine applies only when animating, so only files without one (or
// with keys that leave the mesh where it is) compare directly.
TEST(ThreeDsReader, BoundsMatchAssimpsInItsAxes) {
    struct Case {
        const char* file;
        Vector assimpMin, assimpMax;
    };
    const Case cases[] = {
        {"3DS/fels.3ds", {-2.221913f, -2.564741f, -0.121266f}, {1.282885f, 2.116860f, 3.084285f}},
        {"3DS/testFormatDetection", {-3.114895f, -1.649329f, -4.0f}, {3.114895f, 1.649329f, 4.0f}},
    };
    if (!std::filesystem::exists(assimpModels / "3DS")) GTEST_SKIP() << "assimp-testmodels is not installed";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto result = readThreeDs(fileBytes(assimpModels / c.file));
        ASSERT_TRUE(result) << result.error;
        auto [lo, hi] = usedBounds(*result.value);
        EXPECT_NEAR(lo.x, c.assimpMin.x, 1e-5);
        EXPECT_NEAR(hi.x, c.assimpMax.x, 1e-5);
        EXPECT_NEAR(lo.z, c.assimpMin.y, 1e-5);
        EXPECT_NEAR(hi.z, c.assimpMax.y, 1e-5);
        EXPECT_NEAR(-hi.y, c.assimpMin.z, 1e-5);
        EXPECT_NEAR(-lo.y, c.assimpMax.z, 1e-5);
    }
}

TEST(ThreeDsReader, RealFileDetails) {
    if (!std::filesystem::exists(assimpModels / "3DS")) GTEST_SKIP() << "assimp-testmodels is not installed";
    auto test1 = readThreeDs(fileBytes(assimpModels / "3DS/test1.3ds"));
    ASSERT_TRUE(test1) << test1.error;
    EXPECT_EQ(test1.value->materials[0].name, "2 - Default");
    EXPECT_EQ(test1.value->materials[0].textureFile, "IMAGE1.JPG");
    EXPECT_EQ(test1.value->animationLength, 100);
    const ThreeDsMesh& box = test1.value->objects[0].meshes[0];
    EXPECT_EQ(box.texCoords.size(), box.vertices.size());
    EXPECT_EQ(box.smoothingGroups.size(), box.faces.size());
    ASSERT_EQ(box.materialGroups.size(), 1u);
    EXPECT_EQ(box.materialGroups[0].faces.size(), 12u);

    // The child box hangs below the camera's node (id 1), which is not an object node.
    auto child = readThreeDs(fileBytes(assimpModels / "3DS/CameraRollAnimWithChildObject.3ds"));
    ASSERT_TRUE(child) << child.error;
    ASSERT_EQ(child.value->nodes.size(), 2u);
    EXPECT_EQ(child.value->nodes[1].name, "Box02");
    EXPECT_EQ(child.value->nodes[1].parentId, 1);
    EXPECT_EQ(child.value->nodes[1].id, 2);

    auto rotating = readThreeDs(fileBytes(assimpModels / "3DS/RotatingCube.3DS"));
    ASSERT_TRUE(rotating) << rotating.error;
    const ThreeDsTrack& rotation = rotating.value->nodes[0].tracks[1];
    EXPECT_EQ(rotation.kind, ThreeDsTrackKind::rotation);
    EXPECT_EQ(rotation.keys.size(), 182u);
}

TEST(ThreeDsReader, MalformedFilesFailWithAReason) {
    ASSERT_TRUE(std::filesystem::exists(assimpModels / "invalid/empty.3ds"))
        << "scripts/bootstrap installs assimp-testmodels";
    EXPECT_FALSE(readThreeDs(fileBytes(assimpModels / "invalid/empty.3ds")));

    // A real file cut short, its main chunk's length set to the cut: some chunk inside runs
    // past the end.
    ASSERT_TRUE(std::filesystem::exists(assimpModels / "3DS/test1.3ds"))
        << "scripts/bootstrap installs assimp-testmodels";
    const std::vector<uint8_t> whole = fileBytes(assimpModels / "3DS/test1.3ds");
    for (uint32_t cut : {3u, 100u, uint32_t(whole.size() / 3), uint32_t(whole.size() - 1)}) {
        std::vector<uint8_t> part(whole.begin(), whole.begin() + cut);
        if (cut >= 6) std::memcpy(part.data() + 2, &cut, 4);
        auto result = readThreeDs(part);
        EXPECT_FALSE(result) << "cut at " << cut;
        EXPECT_FALSE(result.error.empty());
    }

    struct Case {
        const char* what;
        ByteWriter file;
        const char* error;
    };
    const Case cases[] = {
        {"another format first", chunk(0x3D3D, ByteWriter()), "no main chunk"},
        {"main chunk longer than the file", ByteWriter().u16(0x4D4D).u32(1000), "does not fit"},
        {"child longer than its parent",
         chunk(0x4D4D, ByteWriter().u16(0x3D3D).u32(100).bytes(std::vector<uint8_t>(20))), "beyond its parent"},
        {"child shorter than its header", chunk(0x4D4D, ByteWriter().u16(0x3D3D).u32(5)), "beyond its parent"},
        {"more vertices than the chunk holds", fileWithMesh(chunk(0x4110, ByteWriter().u16(0xFFFF).floats({1, 2, 3}))),
         "vertex list declares 65535 entries"},
        {"more faces than the chunk holds",
         fileWithMesh(triangleVertices() + chunk(0x4120, ByteWriter().u16(2).u16(0))), "face list declares 2"},
        {"face naming a vertex past the list",
         fileWithMesh(triangleVertices() + chunk(0x4120, ByteWriter().u16(1).u16(0).u16(1).u16(3).u16(0))),
         "names vertex 3 of 3"},
        {"material group naming a face past the list",
         fileWithMesh(triangleVertices() + chunk(0x4120, ByteWriter().u16(1).u16(0).u16(1).u16(2).u16(0) +
                                                             chunk(0x4130, ByteWriter().text("m").u16(1).u16(1)))),
         "names face 1 of 1"},
        {"object name without its NUL", chunk(0x4D4D, chunk(0x3D3D, chunk(0x4000, ByteWriter().raw("Box")))),
         "ends inside its contents"},
        {"track with more keys than it holds",
         chunk(0x4D4D, chunk(0xB000, chunk(0xB002, chunk(0xB020, ByteWriter().u16(0).u32(0).u32(0).u16(5000).u16(0))))),
         "track declares 5000"},
    };
    for (const Case& c : cases) {
        auto result = read(c.file);
        EXPECT_FALSE(result) << c.what;
        EXPECT_NE(result.error.find(c.error), std::string::npos) << c.what << ": " << result.error;
    }
}

// A diffuse colour chunk without a colour inside makes the material black; without the chunk
// the material has no diffuse colour of its own.
TEST(ThreeDsReader, DiffuseColourStartsBlack) {
    auto material = [](const ByteWriter& contents) {
        return chunk(0x4D4D, chunk(0x3D3D, chunk(0xAFFF, chunk(0xA000, ByteWriter().text("m")) + contents)));
    };
    auto empty = read(material(chunk(0xA020, ByteWriter())));
    ASSERT_TRUE(empty) << empty.error;
    EXPECT_EQ(empty.value->materials.at(0).diffuse, Vector(0, 0, 0));
    auto none = read(material(ByteWriter()));
    ASSERT_TRUE(none) << none.error;
    EXPECT_FALSE(none.value->materials.at(0).diffuse);
    auto floats = read(material(chunk(0xA020, chunk(0x0010, ByteWriter().floats({0.5f, 0.25f, 1})))));
    ASSERT_TRUE(floats) << floats.error;
    EXPECT_EQ(floats.value->materials.at(0).diffuse, Vector(0.5f, 0.25f, 1));
}

TEST(ThreeDsReader, ReadsWhatTheChunksHold) {
    auto result = readThreeDs(vexil::test::threeDsSample().data);
    ASSERT_TRUE(result) << result.error;
    const ThreeDsFile& f = *result.value;
    ASSERT_EQ(f.materials.size(), 1u);
    EXPECT_EQ(f.materials[0].name, "Red");
    EXPECT_EQ(f.materials[0].diffuse, Vector(1, 0, 0.2f));
    EXPECT_EQ(f.materials[0].textureFile, "red.png");

    ASSERT_EQ(f.objects.size(), 1u);
    EXPECT_EQ(f.objects[0].materialsBefore, 1u);
    const ThreeDsMesh& m = f.objects[0].meshes.at(0);
    EXPECT_EQ(m.vertices[1], Vector(1, 0, 0));
    ASSERT_EQ(m.faces.size(), 1u);
    EXPECT_EQ(m.faces[0].c, 2);
    EXPECT_EQ(m.faces[0].flags, 7);
    EXPECT_EQ(m.materialGroups[0].material, "Red");
    EXPECT_EQ(m.smoothingGroups, std::vector<uint32_t>{5});
    // The fourth pair has no vertex to belong to.
    ASSERT_EQ(m.texCoords.size(), 3u);
    EXPECT_EQ(m.texCoords[0][1], 0.25f);
    EXPECT_EQ(m.matrix.m.j, Vector(0, 0, 1));
    EXPECT_EQ(m.matrix.v, Vector(5, 6, 7));

    EXPECT_EQ(f.animationLength, 60);
    ASSERT_EQ(f.nodes.size(), 1u);
    const ThreeDsNode& n = f.nodes[0];
    EXPECT_EQ(n.name, "Box");
    EXPECT_EQ(n.instanceName, "first");
    EXPECT_EQ(n.parentId, ThreeDsNode::none);
    EXPECT_EQ(n.id, 4);
    EXPECT_EQ(n.pivot, Vector(1, 2, 3));
    ASSERT_EQ(n.tracks.size(), 1u);
    ASSERT_EQ(n.tracks[0].keys.size(), 2u);
    EXPECT_EQ(n.tracks[0].keys[1].frame, 10);
    EXPECT_EQ(n.tracks[0].keys[1].value, (std::array<float, 4>{1.5f, 0, 1, 0}));
}
