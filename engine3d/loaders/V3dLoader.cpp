/*
 * Turns the bytes of a native model file into a tree of entities under one mesh. Textures are
 * loaded first, then the brushes that name them, then an entity for every node before any node is
 * filled in, so that bone lists can point anywhere in the tree. The tree is then finished from the
 * leaves up, and each node passes from the builder's ownership to its parent's. A mesh that cannot
 * be built stops the walk, and the caller gets null.
 */
#include "engine3d/loaders/V3dLoader.h"

#include "engine3d/anim/Animator.h"
#include "engine3d/anim/Skinning.h"
#include "engine3d/geom/Angles.h"
#include "engine3d/kinds/Pivot.h"
#include "engine3d/loaders/MeshBuilder.h"
#include "engine3d/loaders/V3dReader.h"
#include "sys/LoadFailure.h"

namespace vexil::engine3d::loaders {
namespace {

using graphics::texture::Brush;
using graphics::texture::Texture;
using graphics::texture::TextureLibrary;

std::shared_ptr<Texture> textureOf(const V3dTexture& entry, TextureLibrary& library) {
    auto texture = library.load(entry.file, entry.flags & 0xFFFF);
    // The null still takes a place in the constructor's list, so later texture numbers keep
    // matching; brushOf leaves such a layer unset.
    if (!texture) return nullptr;
    texture->blend = entry.blend;
    if (entry.flags & 0x10000) texture->coords = 1;
    // As PositionTexture, ScaleTexture and RotateTexture do.
    if (entry.positionU != 0 || entry.positionV != 0) texture->setOffset(-entry.positionU, -entry.positionV);
    // Scale is inverted where position and rotation are negated: a file scale of 2 by 1 is set as
    // 0.5 by 1, a position of 0.25 as -0.25, and 90 degrees as about -1.571 radians.
    if (entry.scaleU != 1 || entry.scaleV != 1) texture->setScale(1 / entry.scaleU, 1 / entry.scaleV);
    if (entry.rotation != 0) texture->setAngle(-(entry.rotation * kDegreesToRadians));
    return texture;
}

Brush brushOf(const V3dBrush& entry, const std::vector<std::shared_ptr<Texture>>& textures) {
    Brush brush;
    brush.setColor(entry.red, entry.green, entry.blue);
    brush.setAlpha(entry.alpha);
    brush.setShininess(entry.shininess);
    brush.setBlend(entry.blend);
    brush.setFx(entry.fx);
    for (int layer = 0; layer < kV3dBrushTextures; ++layer) {
        const int32_t index = entry.textures[size_t(layer)];
        // An empty layer holds -1, and the first test stops it from being used as an index.
        if (index >= 0 && textures[size_t(index)]) brush.setTexture(layer, textures[size_t(index)], 0);
    }
    return brush;
}

// The bone number passes through unchanged: 0 stands for the mesh itself, which is why finish puts
// the mesh first in the animator's list.
Vertex vertexOf(const V3dVertex& v) {
    Vertex vertex;
    vertex.position = {v.position[0], v.position[1], v.position[2]};
    vertex.normal = {v.normal[0], v.normal[1], v.normal[2]};
    vertex.red = v.color[0];
    vertex.green = v.color[1];
    vertex.blue = v.color[2];
    for (size_t set = 0; set < 2; ++set) vertex.coords[set] = {v.texCoords[set][0], v.texCoords[set][1]};
    vertex.bone = v.bone;
    return vertex;
}

// Builds the node tree: every node's entity first (parents before children), then each node is
// finished after its children (local values, keys, mesh surfaces, animators) and attached to
// its parent. A skinned mesh's animator takes the mesh and its bones in file order.
class TreeBuilder {
public:
    // Brushes look textures up by number, so the whole texture list must exist first. Every entry
    // is loaded, even one that no brush names.
    TreeBuilder(const V3dFile& file, TextureLibrary& library) : file_(file) {
        std::vector<std::shared_ptr<Texture>> textures;
        textures.reserve(file.textures.size());
        for (const V3dTexture& entry : file.textures) textures.push_back(textureOf(entry, library));
        brushes_.reserve(file.brushes.size());
        for (const V3dBrush& entry : file.brushes) brushes_.push_back(brushOf(entry, textures));
    }

    std::unique_ptr<MeshModel> build() {
        entities_.reserve(file_.nodes.size());
        objects_.reserve(file_.nodes.size());
        for (const V3dNode& node : file_.nodes) {
            // A node with both a bone and a mesh must become a MeshModel, because finish builds
            // the surfaces into it. A node with neither becomes an empty one.
            if (node.bone && !node.mesh) {
                entities_.push_back(std::make_unique<Pivot>());
            } else {
                entities_.push_back(std::make_unique<MeshModel>());
            }
            // entities_ gives its pointers away as nodes are attached, so later lookups by node
            // number go through this list.
            objects_.push_back(entities_.back().get());
        }
        // Node 0 is the root, so the file must hold at least one node.
        if (!finish(0)) return nullptr;
        MeshModel* root = entities_[0]->getModel() ? entities_[0]->getModel()->getMeshModel() : nullptr;
        // The root is still owned by entities_ here, so it is freed with the builder.
        if (!root) return nullptr;
        entities_[0].release();
        return std::unique_ptr<MeshModel>(root);
    }

private:
    Object& entity(int32_t node) const { return *objects_[size_t(node)]; }

    // Recurses into the children before touching the node itself, so a node's animator is
    // constructed when the keys of its whole subtree are already pending. The reader's limit on
    // node depth bounds the recursion. False means some mesh in the subtree could not be built.
    bool finish(int32_t index) {
        const V3dNode& node = file_.nodes[size_t(index)];
        for (int32_t child : node.children) {
            if (!finish(child)) return false;
        }
        Object& object = entity(index);
        object.setName(node.name);
        object.setPosition({node.position[0], node.position[1], node.position[2]});
        object.setScale({node.scale[0], node.scale[1], node.scale[2]});
        object.setRotation(Quat(node.rotation[0], {node.rotation[1], node.rotation[2], node.rotation[3]}));
        for (const V3dKey& key : node.keys) {
            // Each channel is tested alone, so a key sets just what it carries: channels 5 is 1 +
            // 4, a position and a rotation, and leaves scale alone.
            if (key.channels & V3dKey::kPosition) {
                object.pendingAnimation.setPositionKey(key.frame, {key.position[0], key.position[1], key.position[2]});
            }
            if (key.channels & V3dKey::kScale) {
                object.pendingAnimation.setScaleKey(key.frame, {key.scale[0], key.scale[1], key.scale[2]});
            }
            if (key.channels & V3dKey::kRotation) {
                const auto& r = key.rotation;
                object.pendingAnimation.setRotationKey(key.frame, Quat(r[0], {r[1], r[2], r[3]}));
            }
        }
        // Every node with a mesh was given a MeshModel in build, so the model pointer needs no
        // test.
        MeshModel* mesh = node.mesh ? object.getModel()->getMeshModel() : nullptr;
        if (mesh && !buildMesh(*mesh, *node.mesh)) return false;
        if (mesh && !node.mesh->bones.empty()) {
            // Skinned: the animator's objects are the mesh, then its bones in file order.
            std::vector<Object*> bones{mesh};
            // With the mesh at index 0, a vertex's bone number is its index in this list: bone 2
            // is bones[1] in the file and index 2 here.
            for (int32_t bone : node.mesh->bones) bones.push_back(&entity(bone));
            // A skinned mesh gets an animator even when its length is 0, unlike the branch below.
            mesh->animator = std::make_unique<Animator>(bones, node.frames);
            createBones(*mesh);
        } else if (node.frames != 0) {
            object.animator = std::make_unique<Animator>(object, node.frames);
        }
        // Ownership moves to the parent here; the raw pointer in objects_ stays usable. The root
        // has no parent and remains in entities_ for build to hand out.
        if (node.parent >= 0) entities_[size_t(index)].release()->setParent(&entity(node.parent));
        return true;
    }

    bool buildMesh(MeshModel& model, const V3dMesh& mesh) {
        // One MeshBuilder serves all meshes in turn. Children are finished before their parent's
        // mesh is begun, so two meshes never mix in it.
        meshes_.beginMesh();
        for (const V3dVertex& vertex : mesh.vertices) meshes_.addVertex(vertexOf(vertex));
        for (const V3dTriangles& set : mesh.triangleSets) {
            const Brush brush = set.brush >= 0 ? brushes_[size_t(set.brush)] : Brush();
            for (const auto& t : set.indices) meshes_.addTriangle(t[0], t[1], t[2], brush);
        }
        if (!meshes_.endMesh(model.body())) return false;
        // Normals are computed from the finished surfaces, so this must follow endMesh.
        if (!mesh.hasNormals) model.body().updateNormals();
        // The mesh's own brush is kept apart from the brushes its triangles were added with.
        if (mesh.brush >= 0) model.brush = brushes_[size_t(mesh.brush)];
        return true;
    }

    const V3dFile& file_;
    std::vector<Brush> brushes_;
    std::vector<std::unique_ptr<Object>> entities_;  // those not yet attached to a parent
    std::vector<Object*> objects_;                   // every node's entity
    MeshBuilder meshes_;
};

class V3dLoader final : public MeshLoader {
public:
    // The matrix and the hints are ignored: a native model is built as stored, with its animators.
    std::unique_ptr<MeshModel> load(const std::string& file, const Transform&, int, TextureLibrary& textures) override {
        auto bytes = readModelFile(file);
        if (!bytes) return nullptr;
        std::string error;
        auto contents = readV3d(*bytes, &error);
        if (!contents) sys::noteLoadFailure(error);
        return contents ? buildV3d(*contents, textures) : nullptr;
    }
};

}  // namespace

MeshLoader& v3dLoader() {
    static V3dLoader loader;
    return loader;
}

// The builder keeps a reference to the file, which therefore has to live until this call returns.
std::unique_ptr<MeshModel> buildV3d(const V3dFile& file, TextureLibrary& textures) {
    return TreeBuilder(file, textures).build();
}

}  // namespace vexil::engine3d::loaders
