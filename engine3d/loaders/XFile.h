// The parts of an X file the loader uses, as the file holds them: positions and matrices in the
// file's own axes, references to materials resolved, references to frames kept as names.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine3d/geom/Vector.h"

namespace vexil::engine3d {

struct XMaterial {
    std::string name;
    std::array<float, 4> faceColor{};  // red, green, blue, alpha
    float power = 0;
    Vector specularColor, emissiveColor;
    std::string textureFile;  // the first TextureFilename; empty without one

    bool operator==(const XMaterial&) const = default;
};

struct XMaterialList {
    std::vector<uint32_t> faceIndexes;  // one per face at most; each below materials.size()
    std::vector<XMaterial> materials;   // in order, references resolved

    bool operator==(const XMaterialList&) const = default;
};

struct XVertexColor {
    uint32_t vertex = 0;  // below the mesh's vertex count
    std::array<float, 4> color{};

    bool operator==(const XVertexColor&) const = default;
};

struct XSkinWeights {
    std::string frameName;
    std::vector<uint32_t> vertices;  // each below the mesh's vertex count
    std::vector<float> weights;      // one per entry of vertices
    std::array<float, 16> offset{};

    bool operator==(const XSkinWeights&) const = default;
};

// Every index is below the vertex count; faces may have any number of indices, even fewer
// than three.
struct XMesh {
    std::string name;
    std::vector<Vector> vertices;
    std::vector<uint32_t> faceStarts;   // face f uses faceIndices[faceStarts[f] .. faceStarts[f + 1])
    std::vector<uint32_t> faceIndices;  // faceStarts holds one entry more than there are faces
    std::vector<Vector> normals;        // as many as MeshNormals declares; empty without it
    bool hasNormals = false;
    std::vector<std::array<float, 2>> texCoords;  // (u, v), as many as declared
    bool hasTexCoords = false;
    std::vector<XVertexColor> vertexColors;
    bool hasVertexColors = false;
    std::optional<XMaterialList> materialList;
    std::vector<XSkinWeights> skinWeights;

    size_t faceCount() const { return faceStarts.empty() ? 0 : faceStarts.size() - 1; }

    bool operator==(const XMesh&) const = default;
};

struct XFrame {
    std::string name;
    std::optional<std::array<float, 16>> matrix;  // the last FrameTransformMatrix, row by row
    std::vector<XMesh> meshes;
    std::vector<XFrame> children;

    bool operator==(const XFrame&) const = default;
};

// An AnimationKey: keys of keyType, each a time and its values.
struct XAnimationKey {
    uint32_t keyType = 0;  // 0 rotation (w, x, y, z), 1 scale, 2 position, 4 matrix
    struct Key {
        uint32_t time = 0;
        uint32_t first = 0, count = 0;  // its values in `values`
        bool operator==(const Key&) const = default;
    };
    std::vector<Key> keys;
    std::vector<float> values;

    bool operator==(const XAnimationKey&) const = default;
};

// A reference to the frame that the keys after it animate.
struct XFrameReference {
    std::string name;

    bool operator==(const XFrameReference&) const = default;
};

struct XAnimation {
    std::vector<std::variant<XFrameReference, XAnimationKey>> parts;  // in file order

    bool operator==(const XAnimation&) const = default;
};

struct XAnimationSet {
    std::string name;
    std::vector<XAnimation> animations;

    bool operator==(const XAnimationSet&) const = default;
};

struct XFile {
    // Meshes at the top level of the file, and its top-level frames as children.
    XFrame root;
    std::vector<XAnimationSet> animationSets;

    bool operator==(const XFile&) const = default;
};

}  // namespace vexil::engine3d
