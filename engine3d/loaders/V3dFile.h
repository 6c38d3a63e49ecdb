// What a native model file holds, as plain values: textures, brushes and the node tree with its
// meshes, bones, keys and animation lengths. Every index in it has been checked by the reader:
// texture and brush numbers name entries before them, vertex indices name vertices of their
// mesh, node numbers name nodes of the tree.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vexil::engine3d::loaders {

inline constexpr int kV3dBrushTextures = 8;

struct V3dTexture {
    std::string file;
    int32_t flags = 0;  // the low 16 bits are texture flags; 0x10000 selects coordinate set 1
    int32_t blend = 0;
    float positionU = 0, positionV = 0;
    float scaleU = 1, scaleV = 1;
    float rotation = 0;  // degrees

    bool operator==(const V3dTexture&) const = default;
};

struct V3dBrush {
    std::string name;
    float red = 1, green = 1, blue = 1, alpha = 1;
    float shininess = 0;
    int32_t blend = 0, fx = 0;
    std::array<int32_t, kV3dBrushTextures> textures;  // texture numbers per layer, -1 for none

    bool operator==(const V3dBrush&) const = default;
};

struct V3dVertex {
    std::array<float, 3> position{};
    std::array<float, 3> normal{};
    std::array<float, 3> color{};  // red, green, blue
    std::array<std::array<float, 2>, 2> texCoords{};
    int32_t bone = 0;  // 0: the mesh itself; n: the n-th entry of the mesh's bone list

    bool operator==(const V3dVertex&) const = default;
};

// One TRIS chunk: triangles painted with one brush.
struct V3dTriangles {
    int32_t brush = -1;  // -1: a default brush
    std::vector<std::array<uint32_t, 3>> indices;

    bool operator==(const V3dTriangles&) const = default;
};

struct V3dMesh {
    int32_t brush = -1;  // the mesh's own brush, -1 for none
    std::vector<V3dVertex> vertices;
    std::vector<V3dTriangles> triangleSets;
    bool hasNormals = false;  // the last vertex chunk carried normals
    // The nodes whose entities animate the vertices, in file order (vertex bone n is bones[n-1]).
    std::vector<int32_t> bones;

    bool operator==(const V3dMesh&) const = default;
};

struct V3dKey {
    static constexpr uint32_t kPosition = 1, kScale = 2, kRotation = 4;
    int32_t frame = 0;
    uint32_t channels = 0;
    std::array<float, 3> position{};
    std::array<float, 3> scale{};
    std::array<float, 4> rotation{};  // w, x, y, z

    bool operator==(const V3dKey&) const = default;
};

struct V3dNode {
    std::string name;
    std::array<float, 3> position{};
    std::array<float, 3> scale{};
    std::array<float, 4> rotation{};  // w, x, y, z
    int32_t parent = -1;
    std::vector<int32_t> children;  // node numbers, in file order
    std::optional<V3dMesh> mesh;
    bool bone = false;
    std::vector<V3dKey> keys;  // in file order; a later key of a frame and channel wins
    int32_t frames = 0;        // animation length, 0 for none

    bool operator==(const V3dNode&) const = default;
};

struct V3dFile {
    int32_t version = 0;
    std::vector<V3dTexture> textures;
    std::vector<V3dBrush> brushes;
    std::vector<V3dNode> nodes;  // the tree in pre-order: nodes[0] is the root

    bool operator==(const V3dFile&) const = default;
};

}  // namespace vexil::engine3d::loaders
