// The level reader and the pure steps after it (patches, lightmap gamma, the level build and
// the faces a camera draws): real maps of Debian's openarena-081-maps, and a small made level.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <set>

#include "engine3d/loaders/BspLevel.h"
#include "engine3d/loaders/BspLightmaps.h"
#include "engine3d/loaders/BspPatch.h"
#include "engine3d/loaders/BspReader.h"
#include "engine3d/loaders/BspVisibleFaces.h"
#include "tests/support/BspSamples.h"
#include "tests/support/BspWriter.h"
#include "tests/support/Pk3Archive.h"

using namespace vexil::engine3d;
using vexil::test::levelWithLightmapsOutside;
using vexil::test::Pk3Archive;
using vexil::test::putBspField;
using vexil::test::smallLevel;
using vexil::test::writeBsp;
namespace bsp = vexil::test::bsp;

namespace {

// A frustum that holds everything: six planes every point is in front of.
const std::array<Plane, 6> kEverywhere = [] {
    std::array<Plane, 6> planes;
    for (auto& p : planes) p = {{0, 0, 0}, 1};
    return planes;
}();

std::optional<std::vector<uint8_t>> openArenaMap(const std::string& name) {
    Pk3Archive maps(vexil::test::kOpenArenaMaps);
    return maps.read("maps/" + name + ".bsp");
}

// Every record's ranges lie within its group, every group within 16-bit indices, and every
// collision triangle within the collision vertices.
void expectConsistent(const BspLevel& level) {
    for (const auto& g : level.groups) {
        EXPECT_LE(g.vertices.size(), 65536u);
        for (const auto& t : g.triangles)
            for (uint16_t v : t) ASSERT_LT(v, g.vertices.size());
    }
    for (const auto& r : level.records) {
        ASSERT_LT(r.group, level.groups.size());
        const auto& g = level.groups[r.group];
        EXPECT_LE(r.firstVertex + r.vertexCount, g.vertices.size());
        EXPECT_LE(r.firstTriangle + r.triangleCount, g.triangles.size());
        for (uint32_t t = r.firstTriangle; t < r.firstTriangle + r.triangleCount; ++t)
            for (uint16_t v : g.triangles[t]) {
                EXPECT_GE(v, r.firstVertex);
                EXPECT_LT(v, r.firstVertex + r.vertexCount);
            }
    }
    for (const auto& t : level.collision.triangles)
        for (uint32_t v : t) ASSERT_LT(v, level.collision.vertices.size());
}

TEST(BspReader, RealMapCountsAndVisibilityRow) {
    auto bytes = openArenaMap("ps37ctf");
    if (!bytes) GTEST_SKIP() << "openarena-081-maps is not installed";
    auto file = readBsp(*bytes);
    ASSERT_TRUE(file);
    // Figures read off the file independently of this reader.
    EXPECT_EQ(file->faces.size(), 538u);
    EXPECT_EQ(file->textures.size(), 38u);
    EXPECT_EQ(file->leaves.size(), 715u);
    EXPECT_EQ(file->lightmapCount(), 10u);
    EXPECT_NE(file->entities.find("\"classname\" \"worldspawn\""), std::string::npos);
    size_t patches = 0;
    uint64_t patchVertices = 0;
    for (const auto& f : file->faces) {
        if (!f.isPatch()) continue;
        ++patches;
        auto grid = tessellatePatch(std::span(file->vertices).subspan(size_t(f.firstVertex), size_t(f.vertexCount)),
                                    f.patchSize[0], f.patchSize[1], kBspDrawPatchLevel);
        patchVertices += grid.vertices.size();
        EXPECT_EQ(grid.triangles.size(), size_t(grid.columns - 1) * size_t(grid.rows - 1) * 2);
    }
    EXPECT_EQ(patches, 21u);
    EXPECT_EQ(patchVertices, 565u);
    ASSERT_EQ(file->visibility.clusterCount, 302);
    ASSERT_EQ(file->visibility.bytesPerRow, 40);
    // Cluster 301's row: 169 clusters set, starting 60 00 00 00 c0 ff.
    int seen = 0;
    for (int c = 0; c < 302; ++c) seen += clusterVisible(file->visibility, 301, c);
    EXPECT_EQ(seen, 169);
    for (int c = 0; c < 48; ++c)
        EXPECT_EQ(clusterVisible(file->visibility, 301, c), bool(0xffc000000060ull >> c & 1)) << c;
}

TEST(BspReader, EveryOpenArenaMapReadsAndBuilds) {
    Pk3Archive maps(vexil::test::kOpenArenaMaps);
    if (!maps.isOpen()) GTEST_SKIP() << "openarena-081-maps is not installed";
    int count = 0;
    for (const auto& name : maps.names()) {
        if (!name.ends_with(".bsp")) continue;
        SCOPED_TRACE(name);
        ++count;
        auto file = readBsp(*maps.read(name));
        ASSERT_TRUE(file);
        auto level = buildBspLevel(*file);
        ASSERT_TRUE(level.hasTree());
        EXPECT_FALSE(level.records.empty());
        expectConsistent(level);
    }
    EXPECT_GE(count, 40);
}

TEST(BspReader, CameraInAClusterDrawsWhatItsRowAllows) {
    auto bytes = openArenaMap("ps37ctf");
    if (!bytes) GTEST_SKIP() << "openarena-081-maps is not installed";
    auto level = buildBspLevel(*readBsp(*bytes));
    // The centre of leaf 231, in cluster 100.
    const auto& leaf = level.leaves[231];
    ASSERT_EQ(leaf.cluster, 100);
    Vector eye = leaf.box.centre();
    ASSERT_EQ(findLeaf(level, eye), 231);
    BspDrawList list;
    list.collect(level, eye, kEverywhere);
    std::set<uint32_t> drawn, allowed, all;
    for (uint32_t g : list.groups())
        for (uint32_t r : list.recordsOf(g)) EXPECT_TRUE(drawn.insert(r).second) << "record drawn twice: " << r;
    for (const auto& l : level.leaves) {
        if (l.cluster < 0) continue;
        for (uint32_t r : l.records) {
            all.insert(r);
            if (clusterVisible(level.visibility, l.cluster, 100)) allowed.insert(r);
        }
    }
    EXPECT_EQ(drawn, allowed);
    EXPECT_LT(allowed.size(), all.size());
    // From outside every cluster, everything in a cluster is drawn.
    list.collect(level, Vector(1e6f, 1e6f, 1e6f), kEverywhere);
    ASSERT_LT(level.leaves[size_t(findLeaf(level, Vector(1e6f, 1e6f, 1e6f)))].cluster, 0);
    EXPECT_EQ(list.recordCount(), all.size());
}

TEST(BspReader, MadeLevelReadsBackWhole) {
    const BspFile made = smallLevel();
    auto file = readBsp(writeBsp(made));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->entities, made.entities);
    EXPECT_EQ(file->textures[bsp::kSky].name, "textures/skies/sky");
    EXPECT_EQ(file->textures[bsp::kSky].surfaceFlags, 0x04);
    EXPECT_EQ(file->planes[1].distance, 64);
    EXPECT_EQ(file->nodes[1].children, (std::array<int32_t, 2>{-1, -2}));
    EXPECT_EQ(file->leaves[2].firstLeafFace, 5);
    EXPECT_EQ(file->models[0].faceCount, 7);
    EXPECT_EQ(file->brushSides[1].plane, 1);
    EXPECT_EQ(file->vertices[bsp::kPatchFirstVertex + 4].position, (BspVec3{32, 32, 32}));
    EXPECT_EQ(file->vertices[5].colour, (std::array<uint8_t, 4>{40, 20, 0, 255}));
    EXPECT_EQ(file->effects[0].visibleSide, -1);
    EXPECT_EQ(file->faces[bsp::kPatch].patchSize, (std::array<int32_t, 2>{3, 3}));
    EXPECT_EQ(file->lightmaps, made.lightmaps);
    EXPECT_EQ(file->lightVolumes[0].direction, (std::array<uint8_t, 2>{1, 2}));
    EXPECT_EQ(file->visibility.rows, made.visibility.rows);
}

TEST(BspReader, FacesNamingLightmapsOutsideTheFileHaveNone) {
    // Levels built to load their lightmaps from elsewhere: the faces' indices name nothing here.
    auto file = readBsp(writeBsp(levelWithLightmapsOutside()));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->lightmapCount(), 0u);
    for (const auto& face : file->faces) EXPECT_EQ(face.lightmap, -1);
    // One lightmap in the file: the face naming it keeps it, the one naming lightmap 3 has none.
    auto one = levelWithLightmapsOutside();
    one.lightmaps.resize(kBspLightmapSize);
    file = readBsp(writeBsp(one));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->faces[bsp::kSolidQuad].lightmap, -1);
    EXPECT_EQ(file->faces[bsp::kWaterQuad].lightmap, 0);
    const BspLevel level = buildBspLevel(*file);
    for (const auto& group : level.groups) EXPECT_LE(group.lightmap, 0);
}

TEST(BspReader, HostileLevelsAreRejected) {
    // Changes to the made level's records, each of which points outside the data.
    struct Case {
        const char* what;
        void (*change)(BspFile&);
    } cases[] = {
        {"node plane", [](BspFile& f) { f.nodes[1].plane = 2; }},
        {"node child before its parent", [](BspFile& f) { f.nodes[1].children[1] = 0; }},
        {"node child to itself", [](BspFile& f) { f.nodes[1].children[0] = 1; }},
        {"node child past the nodes", [](BspFile& f) { f.nodes[0].children[0] = 2; }},
        {"leaf child past the leaves", [](BspFile& f) { f.nodes[1].children[1] = -4; }},
        {"leaf with two parents", [](BspFile& f) { f.nodes[1].children[1] = -1; }},
        {"leaf faces past their lump", [](BspFile& f) { f.leaves[2].leafFaceCount = 4; }},
        {"negative leaf face count", [](BspFile& f) { f.leaves[2].leafFaceCount = -1; }},
        {"leaf brushes past their lump", [](BspFile& f) { f.leaves[0].firstLeafBrush = 1; }},
        {"leaf face index", [](BspFile& f) { f.leafFaces[3] = 7; }},
        {"leaf brush index", [](BspFile& f) { f.leafBrushes[0] = 1; }},
        {"leaf cluster past the rows", [](BspFile& f) { f.leaves[2].cluster = 2; }},
        {"model faces", [](BspFile& f) { f.models[0].faceCount = 8; }},
        {"brush sides", [](BspFile& f) { f.brushes[0].sideCount = 3; }},
        {"brush texture", [](BspFile& f) { f.brushes[0].texture = -1; }},
        {"brush side plane", [](BspFile& f) { f.brushSides[0].plane = 2; }},
        {"effect brush", [](BspFile& f) { f.effects[0].brush = 1; }},
        {"face texture", [](BspFile& f) { f.faces[0].texture = 4; }},
        {"face vertices", [](BspFile& f) { f.faces[bsp::kBillboard].vertexCount = 2; }},
        {"face mesh vertices", [](BspFile& f) { f.faces[0].firstMeshVertex = 1; }},
        {"mesh vertex past the vertices", [](BspFile& f) { f.meshVertices[2] = 40; }},
        {"negative mesh vertex", [](BspFile& f) { f.meshVertices[4] = -1; }},
        {"even patch width",
         [](BspFile& f) {
             f.faces[bsp::kPatch].patchSize = {2, 3};
         }},
        {"patch of 1 row",
         [](BspFile& f) {
             f.faces[bsp::kPatch].patchSize = {3, 1};
         }},
        {"patch larger than its vertices",
         [](BspFile& f) {
             f.faces[bsp::kPatch].patchSize = {3, 5};
         }},
        {"visibility rows past the lump", [](BspFile& f) { f.visibility.clusterCount = 3; }},
        {"more clusters than a row has bits",
         [](BspFile& f) {
             f.visibility = {9, 1, std::vector<uint8_t>(9)};
         }},
    };
    ASSERT_TRUE(readBsp(writeBsp(smallLevel())));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto level = smallLevel();
        c.change(level);
        EXPECT_FALSE(readBsp(writeBsp(level)));
    }
    // Header and lump entries: offset at 8 + 8n, length at 12 + 8n.
    struct HeaderCase {
        const char* what;
        size_t at;
        int32_t value;
    } headerCases[] = {
        {"magic", 0, 0x50534249 + 1},
        {"version 47", 4, 47},
        {"lump past the end", 8 + 8 * 13, 1 << 30},
        {"negative lump offset", 8 + 8 * 13, -104},
        {"lump length not whole records", 12 + 8 * 10, 44 * 30 + 1},
        {"lightmap lump not whole lightmaps", 12 + 8 * 14, kBspLightmapSize - 1},
        {"lightmap lump past the end", 8 + 8 * 14, 1 << 30},
        {"negative lump length", 12 + 8 * 2, -16},
    };
    for (const auto& c : headerCases) {
        SCOPED_TRACE(c.what);
        auto bytes = writeBsp(smallLevel());
        putBspField(bytes, c.at, c.value);
        EXPECT_FALSE(readBsp(bytes));
    }
    auto bytes = writeBsp(smallLevel());
    EXPECT_FALSE(readBsp(std::span(bytes).first(kBspHeaderSize - 1)));
    EXPECT_FALSE(readBsp(std::span(bytes).first(bytes.size() - 1)));
}

TEST(BspPatch, TessellationSamplesTheBezierSurface) {
    // Controls of a 5 x 3 patch (two spans across), at uneven heights and colours.
    std::vector<BspVertex> controls;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 5; ++c) {
            BspVertex v = bsp::vertex(float(10 * c), float(7 * r), float((c * 3 + r * 5) % 7 * 4), uint8_t(25 * c + r));
            v.normal = {float(c), float(r), 1};
            controls.push_back(v);
        }
    // The quadratic Bezier surface of span s (columns 2s .. 2s + 2) at (u, v).
    auto surface = [&](int span, float u, float v) {
        float bu[3] = {(1 - u) * (1 - u), 2 * u * (1 - u), u * u}, bv[3] = {(1 - v) * (1 - v), 2 * v * (1 - v), v * v};
        BspVec3 p{};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                for (int a = 0; a < 3; ++a) p[a] += bv[r] * bu[c] * controls[size_t(r * 5 + 2 * span + c)].position[a];
        return p;
    };
    for (int level : {0, 1, 2}) {
        SCOPED_TRACE(level);
        auto grid = tessellatePatch(controls, 5, 3, level);
        const int f = 1 << level;
        ASSERT_EQ(grid.columns, 4 * f + 1);
        ASSERT_EQ(grid.rows, 2 * f + 1);
        ASSERT_EQ(grid.vertices.size(), patchGridSize(5, 3, level));
        for (int r = 0; r < grid.rows; ++r)
            for (int c = 0; c < grid.columns; ++c) {
                int span = std::min(c / (2 * f), 1);
                auto expected = surface(span, float(c - 2 * f * span) / float(2 * f), float(r) / float(2 * f));
                const auto& got = grid.vertices[size_t(r * grid.columns + c)].position;
                for (int a = 0; a < 3; ++a) ASSERT_NEAR(got[a], expected[a], 1e-4) << r << "," << c;
            }
        // Two triangles per cell, in the order (i, i + cols, i + 1), (i + cols + 1, i + 1, i + cols).
        uint32_t cols = uint32_t(grid.columns);
        ASSERT_EQ(grid.triangles.size(), size_t(grid.columns - 1) * size_t(grid.rows - 1) * 2);
        EXPECT_EQ(grid.triangles[0], (std::array<uint32_t, 3>{0, cols, 1}));
        EXPECT_EQ(grid.triangles[1], (std::array<uint32_t, 3>{cols + 1, 1, cols}));
    }
    // Colour bytes halve with (a + b + 1) / 2 at each step: controls 0, 25, 50 along the first row
    // give 13 and 38, then 26 in the middle, then (7 + 20 + 1) / 2 = 14 a quarter along.
    auto grid = tessellatePatch(controls, 5, 3, 1);
    EXPECT_EQ(grid.vertices[2].colour[0], 26);
    EXPECT_EQ(grid.vertices[1].colour[0], 14);
    EXPECT_EQ(grid.vertices[4].colour[0], 50);
    // Normals are averaged, not renormalised.
    EXPECT_EQ(grid.vertices[2].normal, (BspVec3{1, 0, 1}));
}

TEST(BspPatch, ThreeByThreeDrawsAsFiveByFiveAndCollidesAsThreeByThree) {
    auto level = buildBspLevel(*readBsp(writeBsp(smallLevel())));
    const auto& file = smallLevel();
    auto drawn = tessellatePatch(std::span(file.vertices).subspan(bsp::kPatchFirstVertex, 9), 3, 3, kBspDrawPatchLevel);
    EXPECT_EQ(drawn.vertices.size(), 25u);
    EXPECT_EQ(drawn.triangles.size(), 32u);
    // The collision mesh: every file vertex, then the patch's 3 x 3 grid with its middle column
    // moved onto the curve (height 32 becomes 16), 8 triangles.
    ASSERT_EQ(level.collision.vertices.size(), file.vertices.size() + 9);
    const Vector middle = level.collision.vertices[file.vertices.size() + 4];
    EXPECT_EQ(middle, bspToEngine({32, 32, 16}));
    size_t patchTriangles = 0;
    for (const auto& t : level.collision.triangles) patchTriangles += t[0] >= file.vertices.size();
    EXPECT_EQ(patchTriangles, 8u);
}

TEST(BspLevel, FacesAreDrawnAndCollideByTypeAndTextureFlags) {
    const BspFile file = smallLevel();
    auto level = buildBspLevel(*readBsp(writeBsp(file)));
    expectConsistent(level);
    // Drawn: the solid quad (listed by two leaves, one record), the patch and the untextured quad.
    ASSERT_EQ(level.records.size(), 3u);
    EXPECT_EQ(level.leaves[0].records, (std::vector<uint32_t>{0, 1}));
    EXPECT_TRUE(level.leaves[1].records.empty());
    EXPECT_EQ(level.leaves[2].records, (std::vector<uint32_t>{2, 0}));
    // Groups by texture and lightmap, in the order first met.
    ASSERT_EQ(level.groups.size(), 3u);
    EXPECT_EQ(std::pair(level.groups[0].texture, level.groups[0].lightmap), std::pair(int32_t(bsp::kSolid), 0));
    EXPECT_EQ(std::pair(level.groups[1].texture, level.groups[1].lightmap), std::pair(int32_t(bsp::kSolid), -1));
    EXPECT_EQ(std::pair(level.groups[2].texture, level.groups[2].lightmap), std::pair(-1, 0));
    const auto& patch = level.records[1];
    EXPECT_EQ(patch.vertexCount, 25u);
    EXPECT_EQ(patch.triangleCount, 32u);
    // The quad: four vertices, two triangles from the mesh vertices (0 1 2) (0 2 3).
    const auto& quad = level.records[0];
    EXPECT_EQ(quad.vertexCount, 4u);
    EXPECT_EQ(level.groups[0].triangles, (std::vector<std::array<uint16_t, 3>>{{0, 1, 2}, {0, 2, 3}}));
    // Vertices on the engine's axes, colour opaque, lightmap coordinates in set 0.
    const auto& v = level.groups[0].vertices[1];
    EXPECT_EQ(v.position, Vector(0, 0, 64));
    EXPECT_EQ(v.normal, Vector(0, 1, 0));
    EXPECT_EQ(v.argb, 0xff000000u);
    EXPECT_EQ(v.lightmapCoord, (std::array<float, 2>{0.5f, 0}));
    EXPECT_EQ(v.texCoord, (std::array<float, 2>{1, 0}));
    // Collision triangles: the solid, sky, no-draw and untextured quads (2 each, file vertex
    // numbers) and the patch (8); not the water quad nor the billboard.
    std::set<uint32_t> colliding;
    for (const auto& t : level.collision.triangles)
        if (t[0] < file.vertices.size()) colliding.insert(t[0]);
    EXPECT_EQ(colliding, (std::set<uint32_t>{0, 8, 12, 25}));
    EXPECT_EQ(level.collision.triangles.size(), 4u * 2 + 8);
    // Planes take the converted normal and the negated distance; boxes are re-sorted.
    EXPECT_EQ(level.nodes[1].plane.n, Vector(0, 1, 0));
    EXPECT_EQ(level.nodes[1].plane.d, -64);
    EXPECT_EQ(level.nodes[1].box, Box(Vector(-256, -256, 0), Vector(256, 256, 256)));
}

TEST(BspLevel, DrawListFollowsClustersFrustumAndTakesEachRecordOnce) {
    auto level = buildBspLevel(*readBsp(writeBsp(smallLevel())));
    BspDrawList list;
    // Engine z is file x: z >= 0 is cluster 0 (leaves 0 and 1), z < 0 cluster 1 (leaf 2).
    const Vector inCluster0(0, 100, 10), inCluster1(0, 0, -10);
    ASSERT_EQ(findLeaf(level, inCluster0), 0);
    ASSERT_EQ(findLeaf(level, inCluster1), 2);
    auto drawn = [&] {
        std::vector<std::vector<uint32_t>> out;
        for (uint32_t g : list.groups()) out.push_back(list.recordsOf(g));
        return out;
    };
    // From cluster 0 the leaf in cluster 1 is not visible (its row lacks bit 0).
    list.collect(level, inCluster0, kEverywhere);
    EXPECT_EQ(drawn(), (std::vector<std::vector<uint32_t>>{{0}, {1}}));
    // From cluster 1 everything is; the eye's side comes first, and the shared quad once.
    list.collect(level, inCluster1, kEverywhere);
    EXPECT_EQ(drawn(), (std::vector<std::vector<uint32_t>>{{2}, {0}, {1}}));
    // A frustum plane with every node box behind it draws nothing.
    auto behind = kEverywhere;
    behind[3] = {{0, 0, 1}, -1000};
    list.collect(level, inCluster1, behind);
    EXPECT_TRUE(list.groups().empty());
    // A plane cutting off the far side (engine z > 0) culls node 1 and its leaves.
    behind[3] = {{0, 0, -1}, -1};
    list.collect(level, inCluster1, behind);
    EXPECT_EQ(drawn(), (std::vector<std::vector<uint32_t>>{{2}, {0}}));
    // Without visibility rows, nothing is culled by cluster.
    BspFile noRows = smallLevel();
    noRows.visibility = {};
    auto open = buildBspLevel(*readBsp(writeBsp(noRows)));
    list.collect(open, inCluster0, kEverywhere);
    EXPECT_EQ(list.recordCount(), 3u);
}

TEST(BspLightmaps, GammaTableAndTexels) {
    auto identity = lightmapGamma(0);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(identity[size_t(i)], i);
    auto brighter = lightmapGamma(0.5f);
    EXPECT_EQ(brighter[0], 0);
    EXPECT_EQ(brighter[64], 127);  // 255 * sqrt(64 / 255) = 127.75
    EXPECT_EQ(brighter[255], 255);
    for (int i = 1; i < 255; ++i) EXPECT_GE(brighter[size_t(i)], i < 128 ? i + 1 : i);
    // An adjustment of 1 or more makes every level full, 0 included, without leaving the byte.
    for (float adjust : {1.0f, 3.0f}) {
        auto full = lightmapGamma(adjust);
        EXPECT_EQ(full[0], 255);
        EXPECT_EQ(full[1], 255);
    }
    const BspFile file = smallLevel();
    auto texels = lightmapTexels(file, 0, identity);
    ASSERT_EQ(texels.size(), 128u * 128u);
    // Texel 1: red, green, blue bytes 3, 4, 5 of the lump.
    EXPECT_EQ(texels[1],
              0xff000000u | uint32_t(file.lightmaps[3]) << 16 | uint32_t(file.lightmaps[4]) << 8 | file.lightmaps[5]);
    EXPECT_EQ(lightmapTexels(file, 0, brighter)[0] & 0xffffff,
              uint32_t(brighter[0]) << 16 | uint32_t(brighter[100]) << 8 | brighter[200]);
    EXPECT_TRUE(lightmapTexels(file, 1, identity).empty());
}

}  // namespace
