/*
 * Brings a model file into memory as an assimp scene and refuses it unless its contents hold
 * together. importModel gets the bytes, checks the headers of two formats, lets assimp read them,
 * rebuilds the meshes' type masks, runs the remaining post-processing and ends with checkScene.
 * The order matters: assimp's steps follow face indices, so these are tested before, and the steps
 * change the meshes, so the whole scene is tested after. The check helpers return an empty string
 * for success and stop at the first problem.
 */
#include "engine3d/loaders/AssimpImport.h"

#include <assimp/config.h>
#include <assimp/postprocess.h>

#include "engine3d/loaders/GlbHeaderCheck.h"
#include "engine3d/loaders/ModelIoSystem.h"
#include "engine3d/loaders/PlyHeaderCheck.h"
#include "graphics/Canvas.h"
#include "graphics/ImageFile.h"

namespace vexil::engine3d::loaders {
namespace {

// Lists are tested for null before they are walked, and a count of zero lets a null list pass. The
// index tests use >=, so a mesh of 3 vertices takes indices 0 to 2, and an index into an empty
// mesh fails.
std::string checkMesh(const aiMesh& mesh, const aiScene& scene, const AssimpLimits& limits) {
    if (mesh.mNumVertices > limits.meshVertices) return "a mesh has too many vertices";
    if (mesh.mNumVertices > 0 && !mesh.mVertices) return "a mesh has no positions";
    if (mesh.mMaterialIndex >= scene.mNumMaterials) return "a mesh names a missing material";
    if (mesh.mNumFaces > 0 && !mesh.mFaces) return "a mesh has no faces";
    for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
        const aiFace& face = mesh.mFaces[f];
        if (face.mNumIndices > 0 && !face.mIndices) return "a face has no indices";
        for (unsigned i = 0; i < face.mNumIndices; ++i)
            if (face.mIndices[i] >= mesh.mNumVertices) return "a face names a missing vertex";
    }
    if (mesh.mNumBones > limits.bonesPerMesh) return "a mesh has too many bones";
    if (mesh.mNumBones > 0 && !mesh.mBones) return "a mesh has no bones";
    for (unsigned b = 0; b < mesh.mNumBones; ++b) {
        const aiBone* bone = mesh.mBones[b];
        if (!bone || (bone->mNumWeights > 0 && !bone->mWeights)) return "a bone has no weights";
        for (unsigned w = 0; w < bone->mNumWeights; ++w)
            if (bone->mWeights[w].mVertexId >= mesh.mNumVertices) return "a bone weighs a missing vertex";
    }
    return {};
}

// The root has depth 0, so with a depth limit of 256 a node at depth 256 passes and its child does
// not. Testing on entry bounds the recursion. nodes is one count shared by the whole walk, so a
// node reachable twice counts twice and a cycle ends at a limit.
std::string checkNode(const aiNode& node, const aiScene& scene, const AssimpLimits& limits, uint32_t depth,
                      uint32_t& nodes) {
    if (depth > limits.depth) return "the nodes nest too deep";
    if (++nodes > limits.nodes) return "too many nodes";
    if (node.mNumMeshes > 0 && !node.mMeshes) return "a node has no mesh list";
    for (unsigned m = 0; m < node.mNumMeshes; ++m)
        if (node.mMeshes[m] >= scene.mNumMeshes) return "a node names a missing mesh";
    if (node.mNumChildren > 0 && !node.mChildren) return "a node has no child list";
    for (unsigned c = 0; c < node.mNumChildren; ++c) {
        if (!node.mChildren[c]) return "a node has a missing child";
        std::string error = checkNode(*node.mChildren[c], scene, limits, depth + 1, nodes);
        if (!error.empty()) return error;
    }
    return {};
}

std::string checkTexture(const aiTexture& texture) {
    if (!texture.pcData) return "an embedded texture has no data";
    // Height 0: a compressed image of mWidth bytes, decoded with its own limits.
    if (texture.mHeight == 0) return {};
    // Each side is held first, then the area, multiplied in 64 bits so that the product of two
    // permitted sides cannot wrap.
    if (texture.mWidth > unsigned(graphics::Canvas::kMaxSide) ||
        texture.mHeight > unsigned(graphics::Canvas::kMaxSide) ||
        int64_t(texture.mWidth) * texture.mHeight > graphics::kMaxImagePixels)
        return "an embedded texture is too large";
    return {};
}

std::string checkAnimation(const aiAnimation& animation, uint64_t& keys) {
    if (animation.mNumChannels > 0 && !animation.mChannels) return "an animation has no channels";
    for (unsigned c = 0; c < animation.mNumChannels; ++c) {
        const aiNodeAnim* channel = animation.mChannels[c];
        if (!channel) return "an animation has a missing channel";
        if ((channel->mNumPositionKeys > 0 && !channel->mPositionKeys) ||
            (channel->mNumRotationKeys > 0 && !channel->mRotationKeys) ||
            (channel->mNumScalingKeys > 0 && !channel->mScalingKeys))
            return "a channel has no keys";
        // The count runs on across animations; checkScene compares it with the limit after each
        // one.
        keys += uint64_t(channel->mNumPositionKeys) + channel->mNumRotationKeys + channel->mNumScalingKeys;
    }
    return {};
}

// Before post-processing: every face has indices naming vertices present, and each mesh's
// primitive types are those its faces have (assimp's triangulation and sorting assert that they
// agree, and a damaged file can make them disagree).
std::string prepareMeshes(aiScene& scene) {
    if (scene.mNumMeshes > 0 && !scene.mMeshes) return "the scene has a missing list";
    for (unsigned m = 0; m < scene.mNumMeshes; ++m) {
        aiMesh* mesh = scene.mMeshes[m];
        if (!mesh || (mesh->mNumFaces > 0 && !mesh->mFaces)) return "a mesh has no faces";
        unsigned types = 0;
        for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
            const aiFace& face = mesh->mFaces[f];
            if (face.mNumIndices == 0 || !face.mIndices) return "a face has no indices";
            for (unsigned i = 0; i < face.mNumIndices; ++i)
                if (face.mIndices[i] >= mesh->mNumVertices) return "a face names a missing vertex";
            types |= face.mNumIndices == 1   ? aiPrimitiveType_POINT
                     : face.mNumIndices == 2 ? aiPrimitiveType_LINE
                     : face.mNumIndices == 3 ? aiPrimitiveType_TRIANGLE
                                             : aiPrimitiveType_POLYGON;
        }
        // The mask replaces whatever the importer set: a mesh of triangles and quads gets the
        // triangle and polygon bits, and one with no faces gets 0.
        mesh->mPrimitiveTypes = types;
    }
    return {};
}

}  // namespace

// importModel takes validation out of this set for the second pass, since it has already run with
// the read.
unsigned assimpImportFlags() {
    return aiProcess_Triangulate | aiProcess_SortByPType | aiProcess_JoinIdenticalVertices |
           aiProcess_SplitLargeMeshes | aiProcess_FlipUVs | aiProcess_ValidateDataStructure;
}

void configureImporter(Assimp::Importer& importer) {
    importer.SetPropertyInteger(AI_CONFIG_PP_SLM_VERTEX_LIMIT, int(kAssimpLimits.meshVertices));
    importer.SetPropertyInteger(AI_CONFIG_PP_SLM_TRIANGLE_LIMIT, int(kAssimpLimits.meshVertices));
    // Sorting by type first splits mixed meshes, so only the point and line parts are dropped and
    // the triangles of the same mesh stay.
    importer.SetPropertyInteger(AI_CONFIG_PP_SBP_REMOVE, aiPrimitiveType_POINT | aiPrimitiveType_LINE);
    importer.SetPropertyBool(AI_CONFIG_IMPORT_NO_SKELETON_MESHES, true);
    importer.SetPropertyBool(AI_CONFIG_IMPORT_FBX_READ_CAMERAS, false);
    importer.SetPropertyBool(AI_CONFIG_IMPORT_FBX_READ_LIGHTS, false);
}

AssimpImport importModel(const std::string& file, std::span<const uint8_t> bytes) {
    AssimpImport result;
    std::optional<std::vector<uint8_t>> read;
    // The pointer decides, not the size: an empty span over a real address still counts as given
    // bytes, and the disk is not read.
    const bool fromDisk = !bytes.data();
    if (fromDisk) {
        read = readBoundedFile(file);
        if (!read) {
            result.error = "the file could not be read, or is larger than 256 MiB";
            return result;
        }
        bytes = *read;
    }
    if (file.ends_with(".ply")) result.error = checkPlyHeader(bytes);
    if (file.ends_with(".glb")) result.error = checkGlbHeader(bytes);
    if (!result.error.empty()) return result;
    // assimp's OBJ parser reads past its buffer when the last line has no end.
    if (file.ends_with(".obj") && !bytes.empty() && bytes.back() != '\n') {
        // The caller's bytes are read-only, so the newline goes on a copy; bytes read from disk
        // are already in a vector of our own.
        if (!read) read.emplace(bytes.begin(), bytes.end());
        read->push_back('\n');
        // Appending may move the vector's storage, so the span is taken again.
        bytes = *read;
    }
    result.importer = std::make_unique<Assimp::Importer>();
    Assimp::Importer& importer = *result.importer;
    configureImporter(importer);
    // The importer owns its IO system; the file's bytes outlive the import.
    importer.SetIOHandler(new ModelIoSystem(file, bytes, fromDisk));
    // The import and assimp's own validation, our preparation, then the other steps.
    const aiScene* scene = importer.ReadFile(file, aiProcess_ValidateDataStructure);
    if (scene) {
        // ReadFile hands out a const view of the scene the importer owns; the type masks are
        // written into it in place, before triangulation reads them. On an error result.scene is
        // still null.
        result.error = prepareMeshes(*const_cast<aiScene*>(scene));
        if (!result.error.empty()) return result;
        scene = importer.ApplyPostProcessing(assimpImportFlags() & ~aiProcess_ValidateDataStructure);
    }
    // Reached with null from either the read or the post-processing; the fallback text keeps the
    // error from being empty when there is no scene.
    if (!scene) {
        result.error = importer.GetErrorString();
        if (result.error.empty()) result.error = "the file could not be read";
        return result;
    }
    // Splitting and joining have changed the vertex and face lists, so the check runs on the final
    // ones, and the scene is handed over only when it passes.
    result.error = checkScene(*scene);
    if (result.error.empty()) result.scene = scene;
    return result;
}

std::string checkScene(const aiScene& scene, const AssimpLimits& limits) {
    if (!scene.mRootNode) return "the file has no nodes";
    if ((scene.mNumMeshes > 0 && !scene.mMeshes) || (scene.mNumMaterials > 0 && !scene.mMaterials) ||
        (scene.mNumTextures > 0 && !scene.mTextures) || (scene.mNumAnimations > 0 && !scene.mAnimations))
        return "the scene has a missing list";
    // The sums are 64-bit, so adding 32-bit counts does not wrap before the test inside the loop
    // stops an oversized file, and that test comes before the mesh's faces are walked.
    uint64_t vertices = 0, faces = 0, weights = 0;
    for (unsigned m = 0; m < scene.mNumMeshes; ++m) {
        const aiMesh* mesh = scene.mMeshes[m];
        if (!mesh) return "a mesh is missing";
        vertices += mesh->mNumVertices;
        faces += mesh->mNumFaces;
        // Null bones are passed over here; checkMesh reports them.
        for (unsigned b = 0; b < mesh->mNumBones && mesh->mBones; ++b)
            if (mesh->mBones[b]) weights += mesh->mBones[b]->mNumWeights;
        if (vertices > limits.vertices || faces > limits.faces || weights > limits.boneWeights)
            return "the file has too many vertices, faces or bone weights";
        std::string error = checkMesh(*mesh, scene, limits);
        if (!error.empty()) return error;
    }
    for (unsigned m = 0; m < scene.mNumMaterials; ++m)
        if (!scene.mMaterials[m]) return "a material is missing";
    for (unsigned t = 0; t < scene.mNumTextures; ++t) {
        if (!scene.mTextures[t]) return "an embedded texture is missing";
        std::string error = checkTexture(*scene.mTextures[t]);
        if (!error.empty()) return error;
    }
    uint64_t keys = 0;
    for (unsigned a = 0; a < scene.mNumAnimations; ++a) {
        if (!scene.mAnimations[a]) return "an animation is missing";
        std::string error = checkAnimation(*scene.mAnimations[a], keys);
        if (!error.empty()) return error;
        if (keys > limits.animationKeys) return "the file has too many animation keys";
    }
    uint32_t nodes = 0;
    return checkNode(*scene.mRootNode, scene, limits, 0, nodes);
}

}  // namespace vexil::engine3d::loaders
