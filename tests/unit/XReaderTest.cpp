// The X reader on files of Debian's assimp-testmodels, checked against what `assimp info -r`
// reports for them, on compressed files made here from text ones, and on small text and binary
// files that show each rule of the bounded reader.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "engine3d/geom/Transform.h"
#include "engine3d/loaders/XReader.h"
#include "tests/support/AssimpModels.h"
#include "tests/support/ByteWriter.h"
#include "tests/support/ModelSamples.h"
#include "tests/support/XCompress.h"

using namespace vexil::engine3d;
using vexil::test::assimpModels;
using vexil::test::ByteWriter;
using vexil::test::compressXFile;
using vexil::test::fileBytes;

namespace {

const std::filesystem::path assimpX = assimpModels / "X";

std::vector<uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

ReadResult<XFile> readText(const std::string& body) { return readX(bytesOf("xof 0302txt 0032\n" + body)); }

// A frame's matrix as the engine reads it: rows i, j, k and the translation.
Transform transformOf(const std::array<float, 16>& m) {
    return {{{m[0], m[1], m[2]}, {m[4], m[5], m[6]}, {m[8], m[9], m[10]}}, {m[12], m[13], m[14]}};
}

struct Tally {
    size_t frames = 0, levels = 0, meshes = 0, vertices = 0, faces = 0, skins = 0;
    Vector lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
};

// Counts the hierarchy below `frame`, and bounds its vertices placed by the frames' matrices.
void tally(const XFrame& frame, const Transform& parent, size_t level, Tally& t) {
    Transform world = frame.matrix ? parent * transformOf(*frame.matrix) : parent;
    ++t.frames;
    t.levels = std::max(t.levels, level + 1);
    for (const XMesh& mesh : frame.meshes) {
        ++t.meshes;
        t.vertices += mesh.vertices.size();
        t.faces += mesh.faceCount();
        t.skins += mesh.skinWeights.size();
        for (const Vector& vertex : mesh.vertices) {
            Vector v = world * vertex;
            t.lo = {std::min(t.lo.x, v.x), std::min(t.lo.y, v.y), std::min(t.lo.z, v.z)};
            t.hi = {std::max(t.hi.x, v.x), std::max(t.hi.y, v.y), std::max(t.hi.z, v.z)};
        }
    }
    for (const XFrame& child : frame.children) tally(child, world, level + 1, t);
}

}  // namespace

// What assimp reports, with these differences written down:
// - assimp gives every face its own vertices (its count is 3 x faces for triangles); the counts
//   here are the file's shared vertices.
// - assimp splits a mesh by material (kwxport_test_cubewithvcolors: 3 meshes); here it stays one
//   mesh with a material list.
// - The engine always has a root entity above the file's frames; assimp adds one only when
//   the file has several top-level objects. So frames and levels here are assimp's + 1 for a
//   file with one top-level frame.
// - Bones: assimp's count is the SkinWeights here; its animation count the AnimationSets.
// - assimp turns the file's left-handed space right-handed by negating z; the engine keeps it.
TEST(XReader, RealFilesHoldWhatAssimpReports) {
    struct Case {
        const char* file;
        size_t frames, levels, meshes, vertices, faces, skins, animationSets;
        Vector assimpMin, assimpMax;
    };
    // clang-format off
    const Case cases[] = {
        {"anim_test.x",                    5,  3, 1, 1720,  840,  4, 1, {-1, -5, -1}, {1, 5, 1}},
        {"fromtruespace_bin32.x",          2,  2, 1, 4132, 6656,  0, 0, {-7.447248f, -0.002438f, -3.043464f},
                                                                        {4.673328f, 6.026821f, 0.060764f}},
        {"kwxport_test_cubewithvcolors.x", 2,  2, 1,   24,   12,  0, 0, {-0.492126f, -0.492126f, -0.492126f},
                                                                        {0.492126f, 0.492126f, 0.492126f}},
        {"test.x",                         2,  2, 1,   24,   12,  0, 0, {-0.820374f, -0.680440f, -0.820374f},
                                                                        {0.820374f, 0.960307f, 0.820374f}},
        {"TestFormatDetection",            2,  2, 1,   24,   12,  0, 0, {-0.820374f, -0.680440f, -0.820374f},
                                                                        {0.820374f, 0.960307f, 0.820374f}},
        {"test_cube_text.x",               3,  3, 1,   24,   12,  1, 0, {-1, -1.000001f, -1}, {1, 1, 1}},
        {"test_cube_binary.x",             3,  3, 1,   24,   12,  1, 0, {-1, -1.000001f, -1}, {1, 1, 1}},
        {"test_cube_compressed.x",         3,  3, 1,   24,   12,  1, 0, {-1, -1.000001f, -1}, {1, 1, 1}},
        {"BCN_Epileptic.X",               58, 14, 3, 3014, 5126, 54, 1, {-0.308973f, -0.275913f, -0.881890f},
                                                                        {0.276998f, 0.487909f, 1.024338f}},
        {"Testwuson.X",                   40, 12, 1, 3205, 3732, 37, 3, {-0.459976f, -1.622242f, -1.515251f},
                                                                        {0.459976f, 1.622242f, 0.000566f}},
    };
    // clang-format on
    if (!std::filesystem::exists(assimpX)) GTEST_SKIP() << "assimp-testmodels is not installed";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto result = readX(fileBytes(assimpX / c.file));
        ASSERT_TRUE(result) << result.error;
        Tally t;
        tally(result.value->root, Transform(), 0, t);
        EXPECT_EQ(t.frames, c.frames);
        EXPECT_EQ(t.levels, c.levels);
        EXPECT_EQ(t.meshes, c.meshes);
        EXPECT_EQ(t.vertices, c.vertices);
        EXPECT_EQ(t.faces, c.faces);
        EXPECT_EQ(t.skins, c.skins);
        EXPECT_EQ(result.value->animationSets.size(), c.animationSets);
        EXPECT_NEAR(t.lo.x, c.assimpMin.x, 1e-5);
        EXPECT_NEAR(t.lo.y, c.assimpMin.y, 1e-5);
        EXPECT_NEAR(t.lo.z, -c.assimpMax.z, 1e-5);
        EXPECT_NEAR(t.hi.x, c.assimpMax.x, 1e-5);
        EXPECT_NEAR(t.hi.y, c.assimpMax.y, 1e-5);
        EXPECT_NEAR(t.hi.z, -c.assimpMin.z, 1e-5);
    }
}

TEST(XReader, RealFileDetails) {
    if (!std::filesystem::exists(assimpX)) GTEST_SKIP() << "assimp-testmodels is not installed";
    // The binary file and the compressed one hold the same bytes once inflated.
    auto binary = readX(fileBytes(assimpX / "test_cube_binary.x"));
    auto compressed = readX(fileBytes(assimpX / "test_cube_compressed.x"));
    ASSERT_TRUE(binary && compressed);
    EXPECT_EQ(*binary.value, *compressed.value);

    auto colours = readX(fileBytes(assimpX / "kwxport_test_cubewithvcolors.x"));
    ASSERT_TRUE(colours) << colours.error;
    const XMesh& box = colours.value->root.children.at(0).meshes.at(0);
    EXPECT_EQ(box.vertexColors.size(), box.vertices.size());
    ASSERT_TRUE(box.materialList);
    EXPECT_EQ(box.materialList->materials.size(), 3u);
    EXPECT_EQ(box.materialList->faceIndexes.size(), 12u);

    // Animation channels as assimp counts them: one per Animation, each naming its frame first.
    auto wuson = readX(fileBytes(assimpX / "Testwuson.X"));
    ASSERT_TRUE(wuson) << wuson.error;
    size_t channels = 0;
    for (const XAnimationSet& set : wuson.value->animationSets) {
        channels += set.animations.size();
        for (const XAnimation& animation : set.animations)
            ASSERT_TRUE(!animation.parts.empty() && std::holds_alternative<XFrameReference>(animation.parts[0]));
    }
    EXPECT_EQ(channels, 117u);
}

// A compressed file made here from a text one, in blocks that refer back into the block before,
// reads to the same data; cut anywhere in its blocks it fails.
TEST(XReader, CompressedFilesReadAsTheirText) {
    if (!std::filesystem::exists(assimpX)) GTEST_SKIP() << "assimp-testmodels is not installed";
    const std::vector<uint8_t> text = fileBytes(assimpX / "anim_test.x");
    auto expected = readX(text);
    ASSERT_TRUE(expected) << expected.error;
    const std::vector<uint8_t> packed = compressXFile(text);
    ASSERT_LT(packed.size(), text.size() / 4);
    auto inflated = readX(packed);
    ASSERT_TRUE(inflated) << inflated.error;
    EXPECT_EQ(*inflated.value, *expected.value);

    for (size_t cut : {size_t(18), size_t(24), packed.size() / 2, packed.size() - 1}) {
        auto result = readX(std::span(packed).first(cut));
        EXPECT_FALSE(result) << "cut at " << cut;
    }
    std::vector<uint8_t> damaged = packed;
    damaged[40] ^= 0x55;
    EXPECT_FALSE(readX(damaged));
    // A body declaring far more than deflate can make of the bytes.
    std::vector<uint8_t> boasting = packed;
    std::memset(boasting.data() + 16, 0xFF, 4);
    EXPECT_NE(readX(boasting).error.find("declaring"), std::string::npos);
}

TEST(XReader, MalformedFilesFailWithAReason) {
    ASSERT_TRUE(std::filesystem::exists(assimpX)) << "scripts/bootstrap installs assimp-testmodels";
    EXPECT_FALSE(readX(fileBytes(assimpX / "../invalid/empty.x")));
    // A compressed file with a damaged block.
    EXPECT_NE(readX(fileBytes(assimpX / "OV_GetNextToken")).error.find("does not inflate"), std::string::npos);
    std::string deep;
    for (int i = 0; i < 200; ++i) deep += "Frame {";
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        const char* error;
    };
    const Case cases[] = {
        {"no header", bytesOf("Mesh {}"), "no \"xof \""},
        {"unknown format", bytesOf("xof 0302abc 0032"), "unknown format"},
        {"unknown float size", bytesOf("xof 0302txt 0016"), "unknown float size"},
        {"more vertices than values", bytesOf("xof 0302txt 0032 Mesh { 1000000; 1;2;3;, 0;; }"),
         "declares 1000000 vertices"},
        {"face naming a missing vertex", bytesOf("xof 0302txt 0032 Mesh { 3; 0;0;0;,1;0;0;,0;1;0;; 1; 3;0,1,3;; }"),
         "names vertex 3 of 3"},
        {"negative count", bytesOf("xof 0302txt 0032 Mesh { -1; }"), "where a count or index belongs"},
        {"colour of a missing vertex",
         bytesOf("xof 0302txt 0032 Mesh { 1; 0;0;0;; 0;; MeshVertexColors { 1; 5;1;1;1;1;; } }"), "names vertex 5"},
        {"face naming a missing material",
         bytesOf("xof 0302txt 0032 Mesh { 3; 0;0;0;,1;0;0;,0;1;0;; 1; 3;0,1,2;; "
                 "MeshMaterialList { 1; 1; 1;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } } }"),
         "names material 1 of 1"},
        {"object cut short", bytesOf("xof 0302txt 0032 Frame A { Mesh { 0; 0;;"), "ends early"},
        {"string without its quote", bytesOf("xof 0302txt 0032 TextureFilename { \"a.png }"), "closing quote"},
        {"nesting too deep", bytesOf("xof 0302txt 0032 " + deep), "nested deeper"},
        {"binary list longer than the data",
         ByteWriter().raw("xof 0302bin 0032").u16(1).u32(4).raw("Mesh").u16(10).u16(6).u32(0x40000000).u32(1).data,
         "longer than the data"},
        {"binary name longer than the data", ByteWriter().raw("xof 0302bin 0032").u16(1).u32(99).raw("Me").data,
         "cut short"},
        {"unknown binary token", ByteWriter().raw("xof 0302bin 0032").u16(99).data, "unknown token 99"},
    };
    for (const Case& c : cases) {
        auto result = readX(c.file);
        EXPECT_FALSE(result) << c.what;
        EXPECT_NE(result.error.find(c.error), std::string::npos) << c.what << ": " << result.error;
    }
}

TEST(XReader, ReadsTheStandardTemplates) {
    auto result = readX(vexil::test::xTextSample());
    ASSERT_TRUE(result) << result.error;
    const XFile& file = *result.value;
    ASSERT_EQ(file.root.meshes.size(), 1u);
    EXPECT_EQ(file.root.meshes[0].name, "Loose");
    ASSERT_EQ(file.root.children.size(), 1u);
    const XFrame& body = file.root.children[0];
    EXPECT_EQ(body.name, "Body");
    ASSERT_TRUE(body.matrix);
    EXPECT_EQ((*body.matrix)[12], 5);
    ASSERT_EQ(body.meshes.size(), 1u);  // the Mesh inside Unknown is dropped with it
    const XMesh& quad = body.meshes[0];
    EXPECT_EQ(quad.vertices[3], Vector(-1, 15, 0));
    EXPECT_EQ(quad.faceStarts, (std::vector<uint32_t>{0, 4, 6}));
    EXPECT_EQ(quad.faceIndices, (std::vector<uint32_t>{0, 1, 2, 3, 3, 0}));
    EXPECT_TRUE(quad.hasNormals);
    EXPECT_EQ(quad.normals.size(), 4u);
    EXPECT_EQ(quad.texCoords.size(), 3u);  // as declared: fewer than the vertices
    ASSERT_EQ(quad.vertexColors.size(), 1u);
    EXPECT_EQ(quad.vertexColors[0].vertex, 2u);
    ASSERT_TRUE(quad.materialList);
    const XMaterialList& list = *quad.materialList;
    EXPECT_EQ(list.faceIndexes, (std::vector<uint32_t>{1, 0}));  // the third entry has no face
    ASSERT_EQ(list.materials.size(), 2u);
    EXPECT_EQ(list.materials[0].name, "Shiny");
    EXPECT_EQ(list.materials[0].faceColor, (std::array<float, 4>{0.5f, 0.25f, 1, 0.75f}));
    EXPECT_EQ(list.materials[0].textureFile, "tex\\\\shiny.png");
    EXPECT_EQ(list.materials[1].textureFile, "");
    ASSERT_EQ(quad.skinWeights.size(), 1u);
    EXPECT_EQ(quad.skinWeights[0].frameName, "Arm");
    EXPECT_EQ(quad.skinWeights[0].vertices, (std::vector<uint32_t>{0, 3}));
    EXPECT_EQ(quad.skinWeights[0].weights, (std::vector<float>{0.25f, 0.75f}));
    EXPECT_EQ(body.children.at(0).name, "Arm");

    ASSERT_EQ(file.animationSets.size(), 1u);
    const XAnimation& animation = file.animationSets[0].animations.at(0);
    ASSERT_EQ(animation.parts.size(), 4u);
    EXPECT_EQ(std::get<XFrameReference>(animation.parts[0]).name, "Arm");
    const XAnimationKey& rotation = std::get<XAnimationKey>(animation.parts[1]);
    EXPECT_EQ(rotation.keyType, 0u);
    ASSERT_EQ(rotation.keys.size(), 2u);
    EXPECT_EQ(rotation.keys[1].time, 10u);
    EXPECT_EQ(rotation.values[rotation.keys[1].first + 1], 1.0f);
    EXPECT_EQ(std::get<XFrameReference>(animation.parts[2]).name, "Body");
    EXPECT_EQ(std::get<XAnimationKey>(animation.parts[3]).values, (std::vector<float>{1, 2, 3}));
}

// The same mesh in binary with 32 and with 64-bit floats, and in text.
TEST(XReader, BinaryFilesOfBothFloatSizesReadAsText) {
    auto text = readText(R"(Frame F { Mesh { 3; 0;0;0;, 1;0;0;, 0;0.5;0;; 1; 3;0,1,2;;
        MeshMaterialList { 1; 1; 0;; Material { 1;1;1;1;; 1; 1;1;1;; 1;1;1;; TextureFilename { "a.png"; } } } } })");
    ASSERT_TRUE(text) << text.error;
    for (bool doubles : {false, true}) {
        auto result = readX(vexil::test::xBinarySample(doubles));
        ASSERT_TRUE(result) << result.error;
        EXPECT_EQ(*result.value, *text.value) << (doubles ? "64" : "32") << "-bit floats";
    }
}
