/*
 * Turns an X file into a tree of entities: frames become meshes hung below a root, and the file's
 * meshes are built into the entity of the frame that holds them. The walk over the frames also
 * records each one by name, and the animations, added afterwards, find their targets through those
 * names. While keys are added the largest key time is tracked, and it becomes the length of the
 * root's animator, so the animator comes last. The hints can leave out the surfaces, the animation
 * or both.
 */
#include "engine3d/loaders/XLoader.h"

#include <map>

#include "engine3d/anim/Animator.h"
#include "engine3d/loaders/LoaderConversion.h"
#include "engine3d/loaders/MeshBuilder.h"
#include "engine3d/loaders/PendingKeys.h"
#include "engine3d/loaders/XKeys.h"
#include "engine3d/loaders/XReader.h"
#include "engine3d/loaders/XTriangles.h"
#include "sys/LoadFailure.h"

namespace vexil::engine3d::loaders {
namespace {

using graphics::texture::Brush;
using graphics::texture::TextureLibrary;

Brush brushOf(const XMaterial& material, TextureLibrary& textures) {
    Brush brush;
    const auto& color = material.faceColor;
    brush.setColor(color[0], color[1], color[2]);
    // An alpha of 0 is not applied, so such a material keeps the brush's initial alpha instead of
    // vanishing.
    if (color[3] != 0) brush.setAlpha(color[3]);
    if (!material.textureFile.empty()) {
        // A textured material draws its texture untinted.
        brush.setTexture(0, textures.load(material.textureFile, 0), 0);
        // Only the colour is reset; an alpha set above still holds.
        brush.setColor(1, 1, 1);
    }
    return brush;
}

// A frame's matrix: rows i, j, k and the translation; the fourth column is not used.
Transform transformOf(const std::array<float, 16>& m) {
    return {{{m[0], m[1], m[2]}, {m[4], m[5], m[6]}, {m[8], m[9], m[10]}}, {m[12], m[13], m[14]}};
}

class XBuilder {
public:
    // Normals need the cofactor matrix to stay perpendicular under uneven scale. With a scale of
    // 2, 1, 1 it is 1, 2, 2: the surface direction (1, -1, 0) becomes (2, -1, 0), the normal (1,
    // 1, 0) becomes (1, 2, 0), and their product is still 0.
    XBuilder(const Transform& matrix, int hints, TextureLibrary& textures)
        : conversion_(matrix),
          normals_(conversion_.convert ? matrix.m.cofactor() : Matrix()),
          static_(hints & kLoadStatic),
          animationOnly_(hints & kLoadSequence),
          textures_(textures) {}

    std::unique_ptr<MeshModel> build(const XFile& file) {
        auto root = std::make_unique<MeshModel>();
        // The file's top level: its meshes build into the root, its frames hang below it.
        if (!addContents(file.root, *root)) return nullptr;
        if (!static_) {
            // All sets feed the same frames and one time line; they are not kept apart.
            for (const XAnimationSet& set : file.animationSets) {
                for (const XAnimation& animation : set.animations) addAnimation(animation);
            }
            // Times are unsigned in the file but the length is an int, so it is capped: 4800 stays
            // 4800, while 3000000000 becomes 2147483647.
            root->animator = std::make_unique<Animator>(*root, int(std::min<uint32_t>(largestTime_, INT32_MAX)));
        }
        return root;
    }

private:
    // Works down the frames depth first. With the sequence hint the meshes are skipped but every
    // frame is still created, since animations need them as targets.
    bool addContents(const XFrame& frame, MeshModel& entity) {
        if (!animationOnly_) {
            for (const XMesh& mesh : frame.meshes) {
                if (!addMesh(mesh, entity)) return false;
            }
        }
        for (const XFrame& child : frame.children) {
            auto owned = std::make_unique<MeshModel>();
            MeshModel& childEntity = *owned;
            // The parent owns the child from here on, so a failure deeper down needs no cleanup:
            // dropping the root frees what was built.
            owned.release()->setParent(&entity);
            childEntity.setName(child.name);
            // When frames share a name, the one reached last is the one animations find. The root
            // is not entered, so no animation can target it.
            frames_.insert_or_assign(child.name, &childEntity);
            if (child.matrix) childEntity.setLocalTransform(conversion_.transform(transformOf(*child.matrix)));
            if (!addContents(child, childEntity)) return false;
        }
        return true;
    }

    // Vertices are added first, then texture coordinates, colours and normals are filled in by
    // vertex index, then the triangles are added. All meshes of a frame end up in the same body.
    bool addMesh(const XMesh& mesh, MeshModel& entity) {
        builder_.beginMesh();
        for (const Vector& position : mesh.vertices) {
            Vertex vertex;
            vertex.position = conversion_.point(position);
            vertex.red = vertex.green = vertex.blue = 1;
            builder_.addVertex(vertex);
        }
        const size_t vertexCount = mesh.vertices.size();
        // Coordinates are used only when there is exactly one pair per vertex; otherwise the whole
        // list is ignored. Both coordinate sets get the same pair.
        if (mesh.hasTexCoords && mesh.texCoords.size() == vertexCount) {
            for (size_t j = 0; j < vertexCount; ++j) {
                Vertex& vertex = builder_.vertexAt(j);
                vertex.coords[0] = vertex.coords[1] = {mesh.texCoords[j][0], mesh.texCoords[j][1]};
            }
        }
        if (mesh.hasVertexColors && mesh.vertexColors.size() == vertexCount) {
            // Entries name their vertex, so order does not matter: a vertex named twice takes the
            // later colour, and one not named stays white. The fourth value is not used.
            for (const XVertexColor& entry : mesh.vertexColors) {
                Vertex& vertex = builder_.vertexAt(entry.vertex);
                vertex.red = entry.color[0];
                vertex.green = entry.color[1];
                vertex.blue = entry.color[2];
            }
        }
        const bool hasNormals = mesh.hasNormals && mesh.normals.size() == vertexCount;
        if (hasNormals) {
            for (size_t j = 0; j < vertexCount; ++j) {
                const Vector normal = normals_ * mesh.normals[j];
                // A zero normal stays zero rather than becoming not-a-number.
                builder_.vertexAt(j).normal = normal.length() > 0 ? normal.normalized() : normal;
            }
        }

        std::vector<Brush> brushes;
        if (mesh.materialList) {
            for (const XMaterial& material : mesh.materialList->materials)
                brushes.push_back(brushOf(material, textures_));
        }
        // There must be at least one brush, because index 0 is the fallback for every face below.
        if (brushes.empty()) brushes.emplace_back();
        // A named empty list lets the reference below bind to either list without copying it.
        const std::vector<uint32_t> noMaterials;
        const std::vector<uint32_t>& faceMaterials = mesh.materialList ? mesh.materialList->faceIndexes : noMaterials;
        for (const XTriangle& t : xTriangles(mesh, conversion_.flip)) {
            // Faces beyond the end of the list use material 0: with indexes {1, 0} and five faces,
            // face 0 gets material 1 and the other four get material 0.
            const uint32_t material = t.face < faceMaterials.size() ? faceMaterials[t.face] : 0;
            builder_.addTriangle(t.a, t.b, t.c, brushes[material < brushes.size() ? material : 0]);
        }
        if (!builder_.endMesh(entity.body())) return false;
        if (!hasNormals) entity.body().updateNormals();
        return true;
    }

    // Parts are read in file order, and a reference sets the target for the keys after it. Keys
    // before the first reference that is found are skipped and do not count towards the animation
    // length.
    void addAnimation(const XAnimation& animation) {
        Object* target = nullptr;
        std::vector<LoaderKey> keys;
        for (const auto& part : animation.parts) {
            if (const auto* reference = std::get_if<XFrameReference>(&part)) {
                auto found = frames_.find(reference->name);
                // A name that no frame has leaves the earlier target in place.
                if (found != frames_.end()) target = found->second;
            } else if (target) {
                // appendXKeys adds to the list, so without this the keys of an earlier part would
                // be added again, perhaps to another frame.
                keys.clear();
                appendXKeys(std::get<XAnimationKey>(part), conversion_, keys, largestTime_);
                addPendingKeys(*target, keys);
            }
        }
    }

    // Must stay declared before normals_, whose initializer reads it; members are initialized in
    // declaration order.
    const LoaderConversion conversion_;
    const Matrix normals_;
    const bool static_, animationOnly_;
    TextureLibrary& textures_;
    MeshBuilder builder_;
    std::map<std::string, MeshModel*, std::less<>> frames_;
    uint32_t largestTime_ = 0;
};

class XLoader final : public MeshLoader {
public:
    std::unique_ptr<MeshModel> load(const std::string& file, const Transform& matrix, int hints,
                                    TextureLibrary& textures) override {
        auto bytes = readModelFile(file);
        if (!bytes) return nullptr;
        auto contents = readX(*bytes);
        if (!contents) sys::noteLoadFailure(contents.error);
        return contents ? buildX(*contents.value, matrix, hints, textures) : nullptr;
    }
};

}  // namespace

MeshLoader& xLoader() {
    static XLoader loader;
    return loader;
}

// Each call uses a new builder, so frame names and the largest time never carry over from one file
// to the next.
std::unique_ptr<MeshModel> buildX(const XFile& file, const Transform& matrix, int hints, TextureLibrary& textures) {
    return XBuilder(matrix, hints, textures).build(file);
}

}  // namespace vexil::engine3d::loaders
