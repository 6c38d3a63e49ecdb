// The MD2 reader and the shared model data built from it: real files from Debian's
// assimp-testmodels against `assimp info`, small made files for pairs, axes and hostile input.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine3d/loaders/Md2Mesh.h"
#include "engine3d/loaders/Md2Normals.h"
#include "engine3d/loaders/Md2Reader.h"
#include "tests/support/Md2Writer.h"

using namespace vexil::engine3d;
using vexil::test::putMd2Field;
using vexil::test::writeMd2;

namespace {

const std::filesystem::path kAssimpMd2 = "/usr/share/assimp/models/MD2";

std::vector<uint8_t> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

Md2Frame frame(std::array<float, 3> scale, std::array<float, 3> translate, std::vector<Md2PackedVertex> vertices) {
    return {scale, translate, "frame", std::move(vertices)};
}

// Two file vertices, three texture coordinates, two triangles sharing the pair (1, 1).
Md2File smallModel() {
    Md2File m;
    m.skinWidth = 64, m.skinHeight = 32;
    m.vertexCount = 2;
    m.texCoords = {{0, 0}, {32, 16}, {64, 32}};
    m.triangles = {{{0, 1, 0}, {0, 1, 2}}, {{1, 1, 0}, {1, 0, 0}}};
    m.frames = {frame({1, 2, 4}, {10, 20, 30}, {{{1, 2, 3}, 0}, {{0, 0, 0}, 5}}),
                frame({1, 2, 4}, {10, 20, 30}, {{{11, 22, 33}, 5}, {{0, 0, 0}, 5}})};
    return m;
}

TEST(Md2Reader, RealFilesMatchTheReferenceImporter) {
    // Triangle counts and frame 0's bounds as `assimp info` gives them; assimp's axes are the
    // file's (x, z, -y), ours its (y, z, x).
    struct Case {
        const char* file;
        size_t triangles, frames;
        Vector assimpMin, assimpMax;
    } cases[] = {
        {"faerie.md2", 654, 198, {-16.813763f, -24.530266f, -12.083273f}, {3.271729f, 27.438080f, 14.130598f}},
        {"sydney.md2", 679, 198, {-7.734574f, -24.014330f, -10.102956f}, {5.501323f, 30.943087f, 11.988738f}},
    };
    if (!std::filesystem::exists(kAssimpMd2)) GTEST_SKIP() << "assimp-testmodels is not installed";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto file = readMd2(readFile(kAssimpMd2 / c.file));
        ASSERT_TRUE(file);
        EXPECT_EQ(file->triangles.size(), c.triangles);
        EXPECT_EQ(file->frames.size(), c.frames);
        EXPECT_EQ(file->frames[0].name.substr(0, 5), "stand");
        auto mesh = buildMd2Mesh(*file);
        ASSERT_TRUE(mesh);
        Box first;
        for (size_t v = 0; v < mesh->vertexCount(); ++v) first.grow(md2Position(mesh->frames[0], v));
        EXPECT_NEAR(first.a.x, -c.assimpMax.z, 1e-4);
        EXPECT_NEAR(first.b.x, -c.assimpMin.z, 1e-4);
        EXPECT_NEAR(first.a.y, c.assimpMin.y, 1e-4);
        EXPECT_NEAR(first.b.y, c.assimpMax.y, 1e-4);
        EXPECT_NEAR(first.a.z, c.assimpMin.x, 1e-4);
        EXPECT_NEAR(first.b.z, c.assimpMax.x, 1e-4);
        // The model's box covers every frame, so it holds frame 0's and is larger (the fairy moves).
        EXPECT_LE(mesh->box.a.y, first.a.y);
        EXPECT_GE(mesh->box.b.y, first.b.y);
        EXPECT_NE(mesh->box, first);
    }
}

TEST(Md2Mesh, ModelVerticesArePairsInFirstUseOrderOnEngineAxes) {
    auto file = readMd2(writeMd2(smallModel()));
    ASSERT_TRUE(file);
    auto mesh = buildMd2Mesh(*file);
    ASSERT_TRUE(mesh);
    // Pairs (0,0) (1,1) (0,2), then (1,1) again, the new (1,0) and (0,0) again.
    ASSERT_EQ(mesh->vertexCount(), 4u);
    EXPECT_EQ(mesh->texCoords[1], (std::array<float, 2>{0.5f, 0.5f}));
    EXPECT_EQ(mesh->texCoords[2], (std::array<float, 2>{1.0f, 1.0f}));
    EXPECT_EQ(mesh->texCoords[3], (std::array<float, 2>{0.0f, 0.0f}));
    // Corners in the order (0, 2, 1).
    EXPECT_EQ(mesh->triangles[0], (std::array<uint16_t, 3>{0, 2, 1}));
    EXPECT_EQ(mesh->triangles[1], (std::array<uint16_t, 3>{1, 0, 3}));
    // File bytes (1, 2, 3), scale (1, 2, 4), translate (10, 20, 30): file position (11, 24, 42)
    // is engine (24, 42, 11).
    EXPECT_EQ(md2Position(mesh->frames[0], 0), Vector(24, 42, 11));
    EXPECT_EQ(md2Position(mesh->frames[0], 3), Vector(20, 30, 10));
    EXPECT_EQ(mesh->box, Box(Vector(20, 30, 10), Vector(64, 162, 21)));
    const auto& n = kMd2Normals[5];
    EXPECT_EQ(md2Normal(5), Vector(n[1], n[2], n[0]));
}

TEST(Md2Mesh, PoseHalfwayBetweenTwoFrames) {
    auto mesh = buildMd2Mesh(*readMd2(writeMd2(smallModel())));
    std::vector<Vector> positions(mesh->vertexCount()), normals(mesh->vertexCount());
    md2Pose(*mesh, 0, 1, 0.5f, positions, normals);
    // Vertex 0 moves from file bytes (1, 2, 3) to (11, 22, 33): halfway is file (16, 44, 102).
    EXPECT_EQ(positions[0], Vector(44, 102, 16));
    // Its normal goes from entry 0 to entry 5 and is not renormalised.
    const Vector n0 = md2Normal(0), n5 = md2Normal(5);
    EXPECT_EQ(positions[3], Vector(20, 30, 10));
    EXPECT_NEAR(normals[0].x, (n0.x + n5.x) / 2, 1e-6);
    EXPECT_NEAR(normals[0].y, (n0.y + n5.y) / 2, 1e-6);
    EXPECT_NEAR(normals[0].z, (n0.z + n5.z) / 2, 1e-6);
    EXPECT_LT(normals[0].length(), 0.99f);
    // Frames past the file's last read the last one.
    md2Pose(*mesh, 1, 2, 0.5f, positions, normals);
    EXPECT_EQ(positions[0], Vector(64, 162, 21));
}

TEST(Md2Reader, HostileFilesAreRejected) {
    const auto good = writeMd2(smallModel());
    ASSERT_TRUE(readMd2(good));
    struct Case {
        const char* what;
        int place;  // header field changed, or -1
        int32_t value;
        size_t cutBy;  // bytes cut from the end of the file
    } cases[] = {
        {"short header", -1, 0, good.size() - 67},
        {"other ident", 0, 0x32504449 + 1, 0},
        {"version 7", 1, 7, 0},
        {"skin width 0", 2, 0, 0},
        {"negative vertex count", 6, -1, 0},
        {"triangle vertex past the frame's", 6, 1, 0},
        {"triangle texture coordinate past the table", 7, 2, 0},
        {"negative triangle count", 8, -5, 0},
        {"frames past the end", 10, 3, 0},
        {"huge frame count", 10, 0x7fffffff, 0},
        {"texture coordinates offset past the end", 12, 1 << 30, 0},
        {"negative triangles offset", 13, -12, 0},
        {"frames cut short", -1, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto file = good;
        if (c.place >= 0) putMd2Field(file, c.place, c.value);
        file.resize(file.size() - c.cutBy);
        EXPECT_FALSE(readMd2(file));
    }
    // A normal index past the table of 162.
    auto m = smallModel();
    m.frames[1].vertices[1].normal = kMd2NormalCount;
    EXPECT_FALSE(readMd2(writeMd2(m)));
    // Skin names are not needed: a skin table outside the file only leaves them out.
    m = smallModel();
    m.skins = {"skin.pcx"};
    auto withSkin = writeMd2(m);
    EXPECT_EQ(readMd2(withSkin)->skins, std::vector<std::string>{"skin.pcx"});
    putMd2Field(withSkin, 11, 1 << 30);
    EXPECT_TRUE(readMd2(withSkin)->skins.empty());
}

TEST(Md2Mesh, MoreModelVerticesThan16BitIndicesReachAreRejected) {
    // Two file vertices times 32769 texture coordinates: 65538 distinct pairs.
    Md2File m;
    m.skinWidth = m.skinHeight = 1;
    m.vertexCount = 2;
    m.texCoords.resize(32769);
    std::vector<std::array<uint16_t, 2>> pairs;
    for (uint16_t v = 0; v < 2; ++v)
        for (uint32_t t = 0; t < 32769; ++t) pairs.push_back({v, uint16_t(t)});
    for (size_t i = 0; i + 2 < pairs.size(); i += 3)
        m.triangles.push_back(
            {{pairs[i][0], pairs[i + 1][0], pairs[i + 2][0]}, {pairs[i][1], pairs[i + 1][1], pairs[i + 2][1]}});
    m.frames = {frame({1, 1, 1}, {0, 0, 0}, {{{0, 0, 0}, 0}, {{1, 1, 1}, 0}})};
    auto file = readMd2(writeMd2(m));
    ASSERT_TRUE(file);
    EXPECT_FALSE(buildMd2Mesh(*file));
    // One triangle fewer uses 65535 pairs and builds.
    file->triangles.pop_back();
    EXPECT_TRUE(buildMd2Mesh(*file));
}

}  // namespace
