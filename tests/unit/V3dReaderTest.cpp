/*
 * Checks the VX3D reader against files built in memory, chunk by chunk, with the sample writer.
 * Small builders wrap a body in a valid root or add a node or a mesh, so a test spells out just
 * the chunks it is about. Accepted files are compared field by field or as a whole, while refused
 * ones must return nothing and leave a reason in the error string. Chunk order matters throughout:
 * brushes, textures and vertices must be read before something refers to them, and each begin
 * needs its own end.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine3d/loaders/V3dReader.h"
#include "tests/support/V3dSamples.h"

using namespace vexil;
using namespace vexil::engine3d::loaders;
using test::V3dWriter;

namespace {

// A VX3D file of version 0 around what `body` writes.
std::vector<uint8_t> v3dFile(const std::function<void(V3dWriter&)>& body) {
    V3dWriter out;
    // The version sits directly after the root header, so whatever the body writes becomes the
    // root's children.
    out.begin("VX3D").putInt(0);
    body(out);
    out.end();
    return out.bytes;
}

// A node without a mesh.
void plainNode(V3dWriter& out, const char* name = "n") { out.begin("NODE").nodeFields(name).end(); }

// A MESH of `count` vertices (positions only) and one TRIS chunk of brush -1.
void meshOf(V3dWriter& out, int count, std::initializer_list<int32_t> triangles = {}) {
    // The first -1 means the mesh has no brush of its own. The three zeros in VRTS are the flags,
    // the number of coordinate sets and the floats per set, which leaves three position floats per
    // vertex.
    out.begin("MESH").putInt(-1).begin("VRTS").putInt(0).putInt(0).putInt(0);
    for (int i = 0; i < count; ++i) out.putFloats({float(i), 0, 0});
    out.end().begin("TRIS").putInt(-1);
    // Indices go out unchecked, so callers can pass one that is out of range, negative or short of
    // a full triangle.
    for (int32_t index : triangles) out.putInt(index);
    out.end().end();
}

}  // namespace

TEST(V3dReader, AWrittenFileReadsBackWhole) {
    const V3dFile sample = test::sampleV3d();
    std::string error;
    auto read = readV3d(test::writeV3d(sample), &error);
    ASSERT_TRUE(read) << error;
    // Compares the whole structure, so a value that the writer and the reader treat differently
    // shows up even when the read succeeds.
    EXPECT_EQ(*read, sample);
}

TEST(V3dReader, UnknownChunksAndUnknownTrailingFieldsAreSkippedWhole) {
    auto bytes = v3dFile([](V3dWriter& out) {
        // Unknown chunks appear at three levels here: under the root, inside the mesh and inside a
        // node. At each of them the reader has to go on at the next sibling.
        out.begin("XTRA").putText("ignored").putInt(7).end();
        // The second integer is the blend, which is why 2 is expected below and not 1.
        out.begin("TEXS").putText("a.png").putInt(1).putInt(2).putFloats({0, 0, 1, 1, 0}).end();
        out.begin("NODE").nodeFields("root");
        out.begin("ANIM").putInt(0).putInt(12).putFloat(30).putInt(99).end();  // a field more than known
        out.begin("MESH").putInt(-1);
        // Colours (alpha skipped), three sets of three coordinates: (u, v) of the first two kept.
        out.begin("VRTS").putInt(2).putInt(3).putInt(3);
        for (int i = 0; i < 3; ++i) {
            // Vertex i stands at (i, 1, 2). The fourth colour float, 0.9, has to be consumed
            // although it is not kept, or the coordinates after it would be read one float early.
            out.putFloats({float(i), 1, 2}).putFloats({0.1f, 0.2f, 0.3f, 0.9f});
            // For the last vertex, i = 2, the sets are (12, 11, 12), (20, 21, 22) and (30, 31,
            // 32). The kept pairs are therefore (12, 11) and (20, 21).
            out.putFloats({10.f + float(i), 11, 12, 20, 21, 22, 30, 31, 32});
        }
        out.end();
        // Stands between the vertices and the triangles, so the triangles are found only if this
        // chunk is passed over by its length.
        out.begin("NOPE").putInt(1).putInt(2).end();
        out.begin("TRIS").putInt(-1).putInt(0).putInt(1).putInt(2).end();
        out.end();
        out.begin("SKIP").begin("NODE").nodeFields("hidden").end().end();  // a node inside an unknown chunk
        plainNode(out, "child");
        // One integer and one byte make 5 bytes, while a chunk header takes 8: a tag of 4 and a
        // length of 4. Such a remainder is padding, not an error.
        out.putInt(0).bytes.push_back(0);  // fewer bytes than a header before the node's end
        out.end();
    });
    std::string error;
    auto file = readV3d(bytes, &error);
    ASSERT_TRUE(file) << error;
    ASSERT_EQ(file->textures.size(), 1u);
    EXPECT_EQ(file->textures[0].blend, 2);
    // The nodes form one flat list with the parent before its child. Two entries also show that
    // "hidden" was not picked up from inside the skipped chunk.
    ASSERT_EQ(file->nodes.size(), 2u);
    EXPECT_EQ(file->nodes[1].name, "child");
    const V3dNode& root = file->nodes[0];
    EXPECT_EQ(root.frames, 12);
    ASSERT_TRUE(root.mesh);
    EXPECT_FALSE(root.mesh->hasNormals);
    ASSERT_EQ(root.mesh->vertices.size(), 3u);
    const V3dVertex& last = root.mesh->vertices[2];
    EXPECT_EQ(last.position, (std::array<float, 3>{2, 1, 2}));
    EXPECT_EQ(last.color, (std::array<float, 3>{0.1f, 0.2f, 0.3f}));
    EXPECT_EQ(last.texCoords[0], (std::array<float, 2>{12, 11}));
    EXPECT_EQ(last.texCoords[1], (std::array<float, 2>{20, 21}));
    ASSERT_EQ(root.mesh->triangleSets.size(), 1u);
    EXPECT_EQ(root.mesh->triangleSets[0].indices[0], (std::array<uint32_t, 3>{0, 1, 2}));
}

TEST(V3dReader, AVertexBelongsToTheBoneThatWeighsItMost) {
    // Vertex 0: 0.3 then 0.7 (second bone); vertex 1: 0.5 twice (first bone); vertex 2 unweighted.
    auto bytes = v3dFile([](V3dWriter& out) {
        out.begin("NODE").nodeFields("mesh");
        meshOf(out, 3, {0, 1, 2});
        out.begin("NODE").nodeFields("a").begin("BONE").putInt(0).putFloat(0.3f).putInt(1).putFloat(0.5f).end().end();
        out.begin("NODE").nodeFields("b").begin("BONE").putInt(0).putFloat(0.7f).putInt(1).putFloat(0.5f).end().end();
        out.end();
    });
    auto file = readV3d(bytes);
    ASSERT_TRUE(file);
    const V3dMesh& mesh = *file->nodes[0].mesh;
    EXPECT_EQ(mesh.vertices[0].bone, 2);
    EXPECT_EQ(mesh.vertices[1].bone, 1);
    EXPECT_EQ(mesh.vertices[2].bone, 0);
    // The bones are listed in file order by their place in the node list, where the mesh node is
    // 0, "a" is 1 and "b" is 2.
    EXPECT_EQ(mesh.bones, (std::vector<int32_t>{1, 2}));
    EXPECT_TRUE(file->nodes[1].bone);
    EXPECT_FALSE(file->nodes[0].bone);
}

// Replacing a root drops its whole subtree. If "first child" survived, the list would hold more
// than one node.
TEST(V3dReader, ALaterTopLevelNodeReplacesTheEarlierOne) {
    auto bytes = v3dFile([](V3dWriter& out) {
        out.begin("NODE").nodeFields("first");
        plainNode(out, "first child");
        out.end();
        plainNode(out, "second");
    });
    auto file = readV3d(bytes);
    ASSERT_TRUE(file);
    ASSERT_EQ(file->nodes.size(), 1u);
    EXPECT_EQ(file->nodes[0].name, "second");
    EXPECT_TRUE(file->nodes[0].children.empty());
}

TEST(V3dReader, EveryCutOfAFileIsRefused) {
    const auto bytes = test::writeV3d(test::sampleV3d());
    // Runs from an empty input to one byte short of the full file. The full length is left out
    // because it is the valid file.
    for (size_t size = 0; size < bytes.size(); ++size) {
        std::string error;
        EXPECT_FALSE(readV3d(std::span(bytes.data(), size), &error)) << size;
        EXPECT_FALSE(error.empty()) << size;
    }
}

TEST(V3dReader, MalformedFilesAreRefusedWithTheirReason) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        // Looked for as a part of the error text, so the message may say more around it.
        const char* reason;
    };
    // Writes its own root because v3dFile fixes the tag and the version. The node inside is valid,
    // which leaves the root header as the only ground for refusal.
    auto withRoot = [](const char* tag, int32_t version) {
        V3dWriter out;
        out.begin(tag).putInt(version);
        plainNode(out);
        out.end();
        return out.bytes;
    };
    auto longChild = [] {
        auto bytes = v3dFile([](V3dWriter& out) { plainNode(out); });
        V3dWriter out;
        out.bytes = bytes;
        // The root's tag, length and version take bytes 0 to 11 and the node's tag 12 to 15, so
        // its length starts at byte 16.
        out.patch(16, 1000);  // the node's length
        return out.bytes;
    };
    auto deep = [](int depth) {
        return v3dFile([depth](V3dWriter& out) {
            // All nodes are opened before one is closed, so each lies inside the one before it and
            // the innermost is at level `depth`.
            for (int i = 0; i < depth; ++i) out.begin("NODE").nodeFields("");
            for (int i = 0; i < depth; ++i) out.end();
        });
    };
    const Case cases[] = {
        {"empty", {}, "not a VX3D file"},
        {"another tag", withRoot("VX3E", 0), "not a VX3D file"},
        {"a later version", withRoot("VX3D", 2), "version 2 is not supported"},
        {"no node", v3dFile([](V3dWriter& out) { out.begin("TEXS").end(); }), "no NODE chunk"},
        {"a child longer than its parent", longChild(), "runs past the end of its parent"},
        {"a text without its end", v3dFile([](V3dWriter& out) { out.begin("NODE").putInt(0x41414141).end(); }),
         "has no end inside its chunk"},
        {"node fields cut short", v3dFile([](V3dWriter& out) { out.begin("NODE").putText("n").putFloat(1).end(); }),
         "fields run past its end"},
        {"nine brush textures", v3dFile([](V3dWriter& out) { out.begin("BRUS").putInt(9).end(); }), "has 9 textures"},
        {"a brush naming a texture not read yet", v3dFile([](V3dWriter& out) {
             // One texture is announced and the last integer names it as index 0. With no TEXS
             // chunk before the brush, even index 0 is out of range.
             out.begin("BRUS").putInt(1).putText("b").putFloats({1, 1, 1, 1, 0}).putInt(0).putInt(0).putInt(0).end();
         }),
         "brush texture 0 does not exist"},
        {"a mesh brush not read yet",
         v3dFile([](V3dWriter& out) { out.begin("NODE").nodeFields("n").begin("MESH").putInt(0).end().end(); }),
         "brush 0 does not exist"},
        {"a mesh brush below -1",
         v3dFile([](V3dWriter& out) { out.begin("NODE").nodeFields("n").begin("MESH").putInt(-2).end().end(); }),
         "brush -2 does not exist"},
        {"a triangle brush not read yet", v3dFile([](V3dWriter& out) {
             out.begin("NODE").nodeFields("n").begin("MESH").putInt(-1).begin("TRIS").putInt(3).end().end().end();
         }),
         "brush 3 does not exist"},
        {"a triangle past the vertices", v3dFile([](V3dWriter& out) {
             out.begin("NODE").nodeFields("n");
             // Three vertices have the indices 0 to 2, so 3 is the first one that must be refused.
             meshOf(out, 3, {0, 1, 3});
             out.end();
         }),
         "vertex 3 does not exist"},
        {"a negative vertex", v3dFile([](V3dWriter& out) {
             out.begin("NODE").nodeFields("n");
             meshOf(out, 3, {0, -1, 2});
             out.end();
         }),
         "vertex -1 does not exist"},
        {"a triangle cut short", v3dFile([](V3dWriter& out) {
             out.begin("NODE").nodeFields("n");
             // Two indices are 8 bytes where a triangle needs 12. The rest must be reported, not
             // dropped like the padding at the end of a node.
             meshOf(out, 3, {0, 1});
             out.end();
         }),
         "fields run past its end"},
        {"five floats per coordinate set", v3dFile([](V3dWriter& out) {
             out.begin("NODE").nodeFields("n").begin("MESH").putInt(-1);
             out.begin("VRTS").putInt(0).putInt(1).putInt(5).end().end().end();
         }),
         "1 sets of 5 texture coordinates"},
        {"negative coordinate sets", v3dFile([](V3dWriter& out) {
             out.begin("NODE").nodeFields("n").begin("MESH").putInt(-1);
             out.begin("VRTS").putInt(0).putInt(-1).putInt(2).end().end().end();
         }),
         "-1 sets of 2 texture coordinates"},
        {"coordinate sets larger than the chunk", v3dFile([](V3dWriter& out) {
             out.begin("NODE").nodeFields("n").begin("MESH").putInt(-1);
             // 0x7fffffff sets of 4 floats come to 34,359,738,352 bytes per vertex, more than 32
             // bits can hold. The size must not wrap round to something that seems to fit the 16
             // bytes present.
             out.begin("VRTS").putInt(0).putInt(0x7fffffff).putInt(4).putFloats({0, 0, 0, 1}).end().end().end();
         }),
         "a vertex is cut short"},
        {"a weight for a vertex the mesh lacks", v3dFile([](V3dWriter& out) {
             out.begin("NODE").nodeFields("n");
             meshOf(out, 2);
             out.begin("NODE").nodeFields("b").begin("BONE").putInt(2).putFloat(1).end().end();
             out.end();
         }),
         "bone weight for vertex 2"},
        {"a weight outside any mesh", v3dFile([](V3dWriter& out) {
             // With no mesh on the node or above it there are no vertices at all, so even vertex 0
             // is refused.
             out.begin("NODE").nodeFields("n").begin("BONE").putInt(0).putFloat(1).end().end();
         }),
         "bone weight for vertex 0"},
        {"a vertex bound to a bone an inner mesh took", v3dFile([](V3dWriter& out) {
             out.begin("NODE").nodeFields("outer");
             // The order makes the case: the outer mesh comes first, then bone "b" claims its
             // vertex, and only then does a sibling node bring the inner mesh that takes the bone.
             meshOf(out, 1);
             out.begin("NODE").nodeFields("b").begin("BONE").putInt(0).putFloat(1).end().end();
             out.begin("NODE").nodeFields("inner");
             meshOf(out, 1);
             out.end().end();
         }),
         "bound to a bone its mesh does not have"},
        {"nodes too deep", deep(kV3dMaxNodeDepth + 1), "nest deeper than"},
    };
    for (const Case& each : cases) {
        std::string error;
        EXPECT_FALSE(readV3d(each.bytes, &error)) << each.what;
        EXPECT_NE(error.find(each.reason), std::string::npos) << each.what << ": " << error;
    }
    // The limit itself is still accepted. Together with the refused case one level deeper, this
    // pins the exact boundary.
    EXPECT_TRUE(readV3d(deep(kV3dMaxNodeDepth)));
}
