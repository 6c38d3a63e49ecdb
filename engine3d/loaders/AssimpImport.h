// Importing a model file with assimp, bounded: the importer reads through ModelIoSystem,
// splits meshes so that no mesh needs more vertices than a surface addresses, triangulates,
// drops points and lines, joins identical vertices, flips texture coordinates to rows top-down
// and validates its own data structure; between the import and the other steps every face
// must name vertices present. The scene it hands over is then checked in full before
// anything is built from it: every index (face vertex, material, node mesh, bone vertex,
// embedded texture) names something present, and the totals stay within kAssimpLimits.
#pragma once

#include <assimp/scene.h>
#include <assimp/Importer.hpp>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace vexil::engine3d::loaders {

struct AssimpLimits {
    uint64_t vertices = uint64_t(8) << 20;  // over all meshes
    uint64_t faces = uint64_t(8) << 20;
    uint64_t boneWeights = uint64_t(16) << 20;
    uint32_t bonesPerMesh = 4096;
    uint32_t nodes = 1 << 16;
    uint32_t depth = 256;
    uint64_t animationKeys = uint64_t(8) << 20;  // over all channels
    uint32_t meshVertices = 65535;               // aiProcess_SplitLargeMeshes' limit
};
inline constexpr AssimpLimits kAssimpLimits;

// The post-processing every import runs.
unsigned assimpImportFlags();
// Sets the importer's limits.
void configureImporter(Assimp::Importer& importer);

struct AssimpImport {
    std::unique_ptr<Assimp::Importer> importer;  // owns the scene
    const aiScene* scene = nullptr;              // null: `error` says why
    std::string error;
};

// Imports `file` (the lower-cased name programs gave; its extension chooses the format) from
// the disk, or from `bytes` standing in for it (and for the disk) when given. A PLY or glb
// file's header must fit its bytes first (checkPlyHeader, checkGlbHeader).
AssimpImport importModel(const std::string& file, std::span<const uint8_t> bytes = {});

// Empty when the scene is sound; else what is wrong with it.
std::string checkScene(const aiScene& scene, const AssimpLimits& limits = kAssimpLimits);

}  // namespace vexil::engine3d::loaders
