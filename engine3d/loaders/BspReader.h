// A bounded reader of Quake III level files (header "IBSP", version 46): every lump as plain
// records in the file's own axes, or nothing for a file that is short, of another kind, whose
// lumps lie outside it or are not whole records, or whose records refer outside their lumps.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vexil::engine3d {

using BspVec3 = std::array<float, 3>;
using BspInt3 = std::array<int32_t, 3>;

struct BspTexture {
    std::string name;
    int32_t surfaceFlags = 0, contentsFlags = 0;
};

struct BspPlane {
    BspVec3 normal{};
    float distance = 0;
};

struct BspNode {
    int32_t plane = 0;
    std::array<int32_t, 2> children{};  // a negative child c is leaf -c - 1
    BspInt3 mins{}, maxs{};
};

struct BspLeaf {
    int32_t cluster = 0, area = 0;
    BspInt3 mins{}, maxs{};
    int32_t firstLeafFace = 0, leafFaceCount = 0, firstLeafBrush = 0, leafBrushCount = 0;
};

struct BspModelRecord {
    BspVec3 mins{}, maxs{};
    int32_t firstFace = 0, faceCount = 0, firstBrush = 0, brushCount = 0;
};

struct BspBrush {
    int32_t firstSide = 0, sideCount = 0, texture = 0;
};

struct BspBrushSide {
    int32_t plane = 0, texture = 0;
};

struct BspVertex {
    BspVec3 position{};
    std::array<float, 2> texCoord{}, lightmapCoord{};
    BspVec3 normal{};
    std::array<uint8_t, 4> colour{};
};

struct BspEffect {
    std::string name;
    int32_t brush = 0, visibleSide = 0;
};

enum class BspFaceType : int32_t { Polygon = 1, Patch = 2, Mesh = 3, Billboard = 4 };

struct BspFace {
    int32_t texture = 0, effect = 0, type = 0;  // effect: not checked, not used
    int32_t firstVertex = 0, vertexCount = 0, firstMeshVertex = 0, meshVertexCount = 0;
    int32_t lightmap = 0;  // negative: none
    std::array<int32_t, 2> lightmapStart{}, lightmapSize{};
    BspVec3 lightmapOrigin{};
    std::array<BspVec3, 2> lightmapVectors{};
    BspVec3 normal{};
    std::array<int32_t, 2> patchSize{};  // control points across and down

    bool isPatch() const { return type == int32_t(BspFaceType::Patch); }
    // Polygons and meshes are drawn from their mesh vertices when those make whole triangles.
    bool hasTriangles() const {
        return (type == int32_t(BspFaceType::Polygon) || type == int32_t(BspFaceType::Mesh)) && meshVertexCount > 0 &&
               meshVertexCount % 3 == 0;
    }
};

struct BspLightVolume {
    std::array<uint8_t, 3> ambient{}, directional{};
    std::array<uint8_t, 2> direction{};
};

// One row of bits per cluster: row r has bit c set when cluster c is potentially visible from r.
struct BspVisibility {
    int32_t clusterCount = 0, bytesPerRow = 0;
    std::vector<uint8_t> rows;
};

inline constexpr int kBspLightmapSide = 128;
inline constexpr size_t kBspLightmapSize = kBspLightmapSide * kBspLightmapSide * 3;
inline constexpr size_t kBspHeaderSize = 144;

struct BspFile {
    std::string entities;
    std::vector<BspTexture> textures;
    std::vector<BspPlane> planes;
    std::vector<BspNode> nodes;
    std::vector<BspLeaf> leaves;
    std::vector<int32_t> leafFaces, leafBrushes;
    std::vector<BspModelRecord> models;
    std::vector<BspBrush> brushes;
    std::vector<BspBrushSide> brushSides;
    std::vector<BspVertex> vertices;
    std::vector<int32_t> meshVertices;
    std::vector<BspEffect> effects;
    std::vector<BspFace> faces;
    std::vector<uint8_t> lightmaps;  // kBspLightmapSize bytes each: 128 x 128 texels of red, green, blue
    std::vector<BspLightVolume> lightVolumes;
    BspVisibility visibility;  // no rows when the level has none

    size_t lightmapCount() const { return lightmaps.size() / kBspLightmapSize; }
};

// Checks made: lump bounds and record sizes; node planes and children (a tree: one parent at
// most for each node and leaf, a node child after its parent, so no cycles); leaf ranges of leaf faces and leaf
// brushes, and clusters within the visibility rows; face, brush, side, plane, texture and effect indices;
// vertex and mesh-vertex ranges of faces, each triangle corner within the vertices; patch
// sizes (odd, at least 3, within the face's vertices); the visibility rows within their lump.
// A face's lightmap index that names no lightmap of the file becomes -1 (none).
std::optional<BspFile> readBsp(std::span<const uint8_t> file);

}  // namespace vexil::engine3d
