// The shared data of a loaded level, built from its file: the node tree with boxes and planes on
// the engine's axes, the leaves with the face records they list, the face groups (one vertex
// and triangle list per texture and lightmap pair), and the collision mesh. A file position
// or direction (x, y, z) is the engine's (-y, z, x).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine3d/geom/Box.h"
#include "engine3d/geom/Plane.h"
#include "engine3d/geom/Vector.h"
#include "engine3d/loaders/BspReader.h"

namespace vexil::engine3d {

struct BspDrawVertex {
    Vector position, normal;
    uint32_t argb = 0;                     // the vertex colour, opaque
    std::array<float, 2> lightmapCoord{};  // texture-coordinate set 0
    std::array<float, 2> texCoord{};       // set 1
};

// A drawn face: its range of vertices and triangles in its group.
struct BspFaceRecord {
    uint32_t group = 0;
    uint32_t firstVertex = 0, vertexCount = 0, firstTriangle = 0, triangleCount = 0;
};

// Drawn faces of one texture and lightmap (negative: none). A pair whose faces need more than
// 16-bit indices reach continues in a further group with the same pair.
struct BspFaceGroup {
    int32_t texture = -1, lightmap = -1;
    std::vector<BspDrawVertex> vertices;
    std::vector<std::array<uint16_t, 3>> triangles;
};

struct BspTreeNode {
    Plane plane;  // child 0 lies where plane.distance(p) >= 0
    Box box;
    std::array<int32_t, 2> children{};  // a negative child c is leaf -c - 1
};

struct BspTreeLeaf {
    int32_t cluster = -1;
    Box box;
    std::vector<uint32_t> records;  // into BspLevel::records
};

struct BspCollisionMesh {
    std::vector<Vector> vertices;  // every file vertex, then the patches' collision grids
    std::vector<std::array<uint32_t, 3>> triangles;
};

struct BspLevel {
    std::vector<BspTreeNode> nodes;  // node 0 is the root; none when the file has no tree
    std::vector<BspTreeLeaf> leaves;
    std::vector<BspFaceGroup> groups;
    std::vector<BspFaceRecord> records;
    BspCollisionMesh collision;
    BspVisibility visibility;

    bool hasTree() const { return !nodes.empty(); }
};

// The patch level faces are drawn at.
inline constexpr int kBspDrawPatchLevel = 1;

inline Vector bspToEngine(const BspVec3& v) { return {-v[1], v[2], v[0]}; }

// Walks the tree from node 0, child 0 first; each leaf's faces, in order, are drawn and collide
// as their type and texture flags say.
BspLevel buildBspLevel(const BspFile& file);

}  // namespace vexil::engine3d
