// A small made level that uses every lump: three leaves (two in cluster 0 where file x >= 0,
// one in cluster 1), and one face of each kind the loader treats differently.
#pragma once

#include "engine3d/loaders/BspReader.h"

namespace vexil::test {

namespace bsp {

enum Texture { kSolid, kWater, kSky, kNoDraw };
// Faces: 0 solid quad (in both leaves), 1 water quad, 2 sky quad, 3 no-draw quad, 4 solid 3 x 3
// patch, 5 quad without texture, 6 billboard.
enum Face { kSolidQuad, kWaterQuad, kSkyQuad, kNoDrawQuad, kPatch, kUntexturedQuad, kBillboard };
inline constexpr int32_t kPatchFirstVertex = 16;

inline engine3d::BspVertex vertex(float x, float y, float z, uint8_t shade = 128) {
    engine3d::BspVertex v;
    v.position = {x, y, z};
    v.texCoord = {x / 64, y / 64};
    v.lightmapCoord = {x / 128, y / 128};
    v.normal = {0, 0, 1};
    v.colour = {shade, uint8_t(shade / 2), 0, 255};
    return v;
}

inline engine3d::BspFace quad(int32_t texture, int32_t firstVertex, int32_t lightmap) {
    engine3d::BspFace f;
    f.texture = texture;
    f.effect = -1;
    f.type = int32_t(engine3d::BspFaceType::Polygon);
    f.firstVertex = firstVertex;
    f.vertexCount = 4;
    f.firstMeshVertex = 0;
    f.meshVertexCount = 6;
    f.lightmap = lightmap;
    return f;
}

}  // namespace bsp

inline engine3d::BspFile smallLevel() {
    using namespace engine3d;
    BspFile f;
    f.entities = "{\n\"classname\" \"worldspawn\"\n}\n";
    f.textures = {{"textures/base/solid", 0, 1},
                  {"textures/liquids/water", 0, 32},
                  {"textures/skies/sky", 0x04, 1},
                  {"textures/common/nodraw", 0x80, 1}};
    // Node 0 splits at x = 0 (leaf 2 below), node 1 at z = 64 (leaf 0 above, leaf 1 below).
    f.planes = {{{1, 0, 0}, 0}, {{0, 0, 1}, 64}};
    f.nodes = {{0, {1, -3}, {-256, -256, -256}, {256, 256, 256}}, {1, {-1, -2}, {0, -256, -256}, {256, 256, 256}}};
    f.leaves = {{0, 0, {0, -256, 64}, {256, 256, 256}, 0, 5, 0, 1},
                {0, 0, {0, -256, -256}, {256, 256, 64}, 0, 0, 0, 0},
                {1, 0, {-256, -256, -256}, {0, 256, 256}, 5, 3, 0, 1}};
    f.leafFaces = {bsp::kSolidQuad, bsp::kWaterQuad,      bsp::kSkyQuad,   bsp::kNoDrawQuad,
                   bsp::kPatch,     bsp::kUntexturedQuad, bsp::kSolidQuad, bsp::kBillboard};
    f.leafBrushes = {0};
    f.models = {{{-256, -256, -256}, {256, 256, 256}, 0, 7, 0, 1}};
    f.brushes = {{0, 2, bsp::kSolid}};
    f.brushSides = {{0, bsp::kSolid}, {1, bsp::kSolid}};
    for (int q = 0; q < 4; ++q) {
        float z = float(16 * q);
        for (auto [x, y] : {std::pair{0.f, 0.f}, {64.f, 0.f}, {64.f, 64.f}, {0.f, 64.f}})
            f.vertices.push_back(bsp::vertex(x, y, z, uint8_t(40 * q)));
    }
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            f.vertices.push_back(bsp::vertex(float(32 * column), float(32 * row), column == 1 ? 32.f : 0.f,
                                             uint8_t(100 + column + 10 * row)));
    for (auto [x, y] : {std::pair{-64.f, 0.f}, {0.f, 0.f}, {0.f, 64.f}, {-64.f, 64.f}})
        f.vertices.push_back(bsp::vertex(x, y, 8));
    f.vertices.push_back(bsp::vertex(-32, -32, 32));
    f.meshVertices = {0, 1, 2, 0, 2, 3};
    f.effects = {{"fog", 0, -1}};
    f.faces = {bsp::quad(bsp::kSolid, 0, 0), bsp::quad(bsp::kWater, 4, 0), bsp::quad(bsp::kSky, 8, -1),
               bsp::quad(bsp::kNoDraw, 12, -1)};
    BspFace patch;
    patch.texture = bsp::kSolid;
    patch.effect = 0;
    patch.type = int32_t(BspFaceType::Patch);
    patch.firstVertex = bsp::kPatchFirstVertex;
    patch.vertexCount = 9;
    patch.lightmap = -1;
    patch.patchSize = {3, 3};
    f.faces.push_back(patch);
    f.faces.push_back(bsp::quad(-1, 25, 0));
    BspFace billboard;
    billboard.texture = bsp::kSolid;
    billboard.effect = -1;
    billboard.type = int32_t(BspFaceType::Billboard);
    billboard.firstVertex = 29;
    billboard.vertexCount = 1;
    billboard.lightmap = -1;
    f.faces.push_back(billboard);
    f.lightmaps.resize(kBspLightmapSize);
    for (size_t i = 0; i < f.lightmaps.size(); ++i) f.lightmaps[i] = uint8_t(i % 3 * 100 + i / 3 % 7);
    f.lightVolumes = {{{10, 20, 30}, {40, 50, 60}, {1, 2}}};
    // Leaves in cluster 0 are seen from clusters 0 and 1; the leaf in cluster 1 only from cluster 1.
    f.visibility = {2, 1, {0b11, 0b10}};
    return f;
}

// The small level as levels whose lightmaps were kept outside the file are: an empty lightmap
// lump, faces that still name lightmaps 0 and 3.
inline engine3d::BspFile levelWithLightmapsOutside() {
    engine3d::BspFile f = smallLevel();
    f.lightmaps.clear();
    f.faces[bsp::kSolidQuad].lightmap = 3;
    return f;
}

}  // namespace vexil::test
