// The parts of a 3D Studio file the loader uses, as the file holds them: positions in the
// file's own axes, texture v as stored, rotations relative to the previous key.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine3d/geom/Transform.h"

namespace vexil::engine3d {

struct ThreeDsMaterial {
    std::string name;
    std::optional<Vector> diffuse;  // red, green, blue in 0..1: the last colour of 0xA020, else black
    std::string textureFile;        // empty without a texture map
};

struct ThreeDsFace {
    uint16_t a = 0, b = 0, c = 0, flags = 0;
};

struct ThreeDsMaterialGroup {
    std::string material;
    std::vector<uint16_t> faces;  // indices into the mesh's faces, all below their count
};

// One triangle mesh (0x4100). Every face's vertex indices are below the vertex count.
struct ThreeDsMesh {
    std::vector<Vector> vertices;  // world positions
    std::vector<ThreeDsFace> faces;
    std::vector<ThreeDsMaterialGroup> materialGroups;
    std::vector<uint32_t> smoothingGroups;        // one bit set per group a face is in; empty or one per face
    std::vector<std::array<float, 2>> texCoords;  // (u, v), at most one per vertex
    Transform matrix;                             // the mesh's world transform; identity without 0x4160
};

// A named object (0x4000) with its triangle meshes; cameras and lights have none.
struct ThreeDsObject {
    std::string name;
    std::vector<ThreeDsMesh> meshes;
    size_t materialsBefore = 0;  // materials the file defines ahead of this object
};

enum class ThreeDsTrackKind : uint16_t { position = 0xB020, rotation = 0xB021, scale = 0xB022 };

struct ThreeDsKey {
    int32_t frame = 0;
    // Position or scale: x, y, z. Rotation: angle in radians, then the axis x, y, z.
    std::array<float, 4> value{};
};

struct ThreeDsTrack {
    ThreeDsTrackKind kind = ThreeDsTrackKind::position;
    uint16_t flags = 0;
    std::vector<ThreeDsKey> keys;
};

// An object node of the keyframer (0xB002).
struct ThreeDsNode {
    static constexpr uint16_t none = 0xFFFF;
    std::string name;  // the object it animates, or "$$$DUMMY"
    std::string instanceName;
    uint16_t parentId = none;
    uint16_t id = none;
    Vector pivot;
    std::vector<ThreeDsTrack> tracks;  // in file order
};

struct ThreeDsFile {
    std::vector<ThreeDsMaterial> materials;
    std::vector<ThreeDsObject> objects;
    std::vector<ThreeDsNode> nodes;
    std::optional<uint16_t> animationLength;  // from the keyframer header
};

}  // namespace vexil::engine3d
