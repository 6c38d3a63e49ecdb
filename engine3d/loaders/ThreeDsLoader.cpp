#include "engine3d/loaders/ThreeDsLoader.h"

#include <cmath>
#include <map>

#include "engine3d/anim/Animator.h"
#include "engine3d/loaders/LoaderConversion.h"
#include "engine3d/loaders/MeshBuilder.h"
#include "engine3d/loaders/PendingKeys.h"
#include "engine3d/loaders/ThreeDsKeys.h"
#include "engine3d/loaders/ThreeDsReader.h"
#include "sys/LoadFailure.h"

namespace vexil::engine3d::loaders {
namespace {

using graphics::texture::Brush;
using graphics::texture::TextureLibrary;

const std::string kDummy = "$$$DUMMY";

// Without a diffuse colour or a texture the brush keeps its default colour.
Brush brushOf(const ThreeDsMaterial& material, TextureLibrary& textures) {
    Brush brush;
    if (material.diffuse) brush.setColor(material.diffuse->x, material.diffuse->y, material.diffuse->z);
    if (!material.textureFile.empty()) {
        // A textured material draws its texture untinted.
        brush.setTexture(0, textures.load(material.textureFile, 0), 0);
        brush.setColor(1, 1, 1);
    }
    return brush;
}

class ThreeDsBuilder {
public:
    ThreeDsBuilder(const ThreeDsFile& file, const Transform& matrix, int hints, TextureLibrary& textures)
        : file_(file),
          conversion_(matrix),
          static_(hints & kLoadStatic),
          animationOnly_(hints & kLoadSequence),
          textures_(textures) {}

    std::unique_ptr<MeshModel> build() {
        root_ = std::make_unique<MeshModel>();
        // Materials the file defines ahead of each object are the ones its groups can name.
        size_t materials = 0;
        for (const ThreeDsObject& object : file_.objects) {
            if (!animationOnly_) {
                for (; materials < object.materialsBefore; ++materials) addMaterial(file_.materials[materials]);
            }
            for (const ThreeDsMesh& mesh : object.meshes) {
                if (!addMesh(object.name, mesh)) return nullptr;
            }
        }
        const int32_t length = file_.animationLength.value_or(0);
        for (const ThreeDsNode& node : file_.nodes) addNode(node, length);
        // Under the root: the meshes no node placed, in the file's order, then what nodes put
        // there, in theirs.
        for (auto& mesh : meshes_)
            if (mesh) mesh.release()->setParent(root_.get());
        for (auto& entity : placedAtRoot_) entity.release()->setParent(root_.get());
        if (!static_) root_->animator = std::make_unique<Animator>(*root_, length);
        return std::move(root_);
    }

private:
    void addMaterial(const ThreeDsMaterial& material) {
        Brush brush = brushOf(material, textures_);
        if (!material.name.empty()) materials_.insert_or_assign(material.name, brush);
    }

    // A name no material has defined yet gets a default brush, which stays in the map until a
    // material of that name replaces it.
    Brush materialNamed(const std::string& name) {
        auto found = materials_.find(name);
        if (found == materials_.end()) found = materials_.emplace(name, Brush()).first;
        return found->second;
    }

    bool addMesh(const std::string& name, const ThreeDsMesh& source) {
        MeshModel& mesh = *meshes_.emplace_back(std::make_unique<MeshModel>());
        mesh.setName(name);
        objects_.insert_or_assign(name, meshes_.size() - 1);

        const Transform placement = conversion_.transform(source.matrix);
        mesh.setWorldTransform(placement);
        if (animationOnly_) return true;

        // The file holds world positions; the mesh holds them in its own space. The entity keeps
        // position, rotation and scale only (no mirror, no shear), so positions go through the
        // inverse of where it actually stands: they stay where the file puts them.
        const Transform toMesh = mesh.worldTransform().inverse();
        builder_.beginMesh();
        for (size_t i = 0; i < source.vertices.size(); ++i) {
            Vertex vertex;
            vertex.position = toMesh * conversion_.point(source.vertices[i]);
            if (i < source.texCoords.size()) {
                const auto& uv = source.texCoords[i];
                vertex.coords[0] = vertex.coords[1] = {uv[0], 1 - uv[1]};
            }
            builder_.addVertex(vertex);
        }
        std::vector<Brush> faceBrushes(source.faces.size(), Brush());
        for (const ThreeDsMaterialGroup& group : source.materialGroups) {
            const Brush brush = materialNamed(group.material);
            for (uint16_t face : group.faces) faceBrushes[face] = brush;
        }
        for (size_t f = 0; f < source.faces.size(); ++f) {
            const ThreeDsFace& face = source.faces[f];
            if (conversion_.flip) {
                builder_.addTriangle(face.a, face.c, face.b, faceBrushes[f]);
            } else {
                builder_.addTriangle(face.a, face.b, face.c, faceBrushes[f]);
            }
        }
        if (!builder_.endMesh(mesh.body())) return false;
        mesh.body().updateNormals();
        return true;
    }

    void addNode(const ThreeDsNode& node, int32_t length) {
        Entity* parent = root_.get();
        if (node.parentId != ThreeDsNode::none) {
            auto found = ids_.find(node.parentId);
            if (found == ids_.end()) return;
            parent = found->second;
        }
        Object* entity = nullptr;
        if (node.name != kDummy) {
            auto found = objects_.find(node.name);
            if (found == objects_.end()) return;
            std::unique_ptr<MeshModel> mesh = std::move(meshes_[found->second]);
            objects_.erase(found);
            const Vector pivot = conversion_.point(node.pivot);
            if (std::fabs(pivot.x) > 0.000001f || std::fabs(pivot.y) > 0.000001f || std::fabs(pivot.z) > 0.000001f)
                mesh->body().transform(Transform(Matrix(), -pivot));
            // Moved into the hierarchy without moving in the world (the root stands at the origin).
            const Transform world = mesh->worldTransform();
            entity = mesh.get();
            place(std::move(mesh), parent);
            entity->setWorldTransform(world);
        } else {
            auto dummy = std::make_unique<MeshModel>();
            dummy->setName(node.instanceName);
            entity = dummy.get();
            place(std::move(dummy), parent);
        }
        if (!static_) addPendingKeys(*entity, threeDsKeys(node, conversion_, length));
        if (node.id != ThreeDsNode::none) ids_.insert_or_assign(node.id, entity);
    }

    // Children of the root wait until every node is placed, so that taking a mesh out of the
    // root's children never costs a search of them.
    void place(std::unique_ptr<Entity> entity, Entity* parent) {
        if (parent == root_.get()) {
            placedAtRoot_.push_back(std::move(entity));
        } else {
            entity.release()->setParent(parent);
        }
    }

    const ThreeDsFile& file_;
    const LoaderConversion conversion_;
    const bool static_, animationOnly_;
    TextureLibrary& textures_;
    std::unique_ptr<MeshModel> root_;
    MeshBuilder builder_;
    std::map<std::string, Brush> materials_;
    std::vector<std::unique_ptr<MeshModel>> meshes_;  // in the file's order; null once a node placed it
    std::vector<std::unique_ptr<Entity>> placedAtRoot_;
    std::map<std::string, size_t> objects_;  // the last mesh of each name no node has placed
    std::map<uint16_t, Object*> ids_;
};

class ThreeDsLoader final : public MeshLoader {
public:
    std::unique_ptr<MeshModel> load(const std::string& file, const Transform& matrix, int hints,
                                    TextureLibrary& textures) override {
        auto bytes = readModelFile(file);
        if (!bytes) return nullptr;
        auto contents = readThreeDs(*bytes);
        if (!contents) sys::noteLoadFailure(contents.error);
        return contents ? buildThreeDs(*contents.value, matrix, hints, textures) : nullptr;
    }
};

}  // namespace

MeshLoader& threeDsLoader() {
    static ThreeDsLoader loader;
    return loader;
}

std::unique_ptr<MeshModel> buildThreeDs(const ThreeDsFile& file, const Transform& matrix, int hints,
                                        TextureLibrary& textures) {
    return ThreeDsBuilder(file, matrix, hints, textures).build();
}

}  // namespace vexil::engine3d::loaders
