/*
 * Builds the engine's tree of mesh models from an imported assimp scene. The loader imports the
 * file, and a one-use builder then walks the scene in up to three passes that share its node list,
 * name map and skin list: nodes become entities, node meshes become surfaces, and animations
 * become keys and animators. The order is fixed, because bind poses need the finished tree's world
 * transforms and the animators need the bone lists the meshes collect. Coordinates pass through
 * one conversion, which joins the caller's matrix with the change of handedness.
 */
#include "engine3d/loaders/AssimpLoader.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine3d/anim/Animator.h"
#include "engine3d/anim/Skinning.h"
#include "engine3d/loaders/AssimpBrushes.h"
#include "engine3d/loaders/AssimpImport.h"
#include "engine3d/loaders/LoaderConversion.h"
#include "engine3d/loaders/MeshBuilder.h"
#include "sys/LoadFailure.h"

namespace vexil::engine3d::loaders {
namespace {

using graphics::texture::TextureLibrary;

// Z: assimp's right-handed space into the engine's left-handed one.
const Transform kNegateZ{Matrix({1, 0, 0}, {0, 1, 0}, {0, 0, -1}), {}};

// assimp's matrices act on column vectors: column n is the image of axis n.
Transform transformOf(const aiMatrix4x4& m) {
    return {Matrix({m.a1, m.b1, m.c1}, {m.a2, m.b2, m.c2}, {m.a3, m.b3, m.c3}), {m.a4, m.b4, m.c4}};
}

Matrix matrixOf(const aiMatrix3x3& m) { return {{m.a1, m.b1, m.c1}, {m.a2, m.b2, m.c2}, {m.a3, m.b3, m.c3}}; }

Vector vectorOf(const aiVector3D& v) { return {v.x, v.y, v.z}; }

Vector normalized(const Vector& n) { return n.length() > 0 ? n.normalized() : n; }

// A time in the animation's ticks as a key frame (ticks per second 0 means 25, as assimp says).
int32_t frameOf(double ticks, double ticksPerSecond) {
    // 48 ticks at 24 a second are 2 seconds, so twice kAssimpFramesPerSecond.
    const double frame = std::round(ticks / (ticksPerSecond > 0 ? ticksPerSecond : 25) * kAssimpFramesPerSecond);
    // A negative or not-a-number time fails the test and becomes 0; the cap keeps huge times
    // within int32_t with room to add.
    return frame >= 0 ? int32_t(std::min(frame, double(INT32_MAX / 2))) : 0;
}

// Normals turn as the faces do: by the cofactor matrix, negated when the faces wind the other
// way round.
Matrix normalMatrix(const LoaderConversion& conversion) {
    // A stretch of 2 along x has the cofactors (1, 2, 2), which tilts normals away from x as the
    // stretched faces tilt. A reflection in z gives (-1, -1, 1), and negated (1, 1, -1), the
    // reflection itself.
    const Matrix cofactor = conversion.matrix.m.cofactor();
    if (!conversion.flip) return cofactor;
    return {-cofactor.i, -cofactor.j, -cofactor.k};
}

// Entry 0 is the mesh itself, so a list longer than one means real bones were found, and a
// vertex's bone number indexes this list. The pointers do not own.
struct Skin {
    MeshModel* mesh;
    std::vector<Object*> bones;  // the mesh, then its bones
};

class AssimpBuilder {
public:
    AssimpBuilder(const aiScene& scene, const std::string& file, const Transform& matrix, int hints,
                  TextureLibrary& textures)
        : scene_(scene),
          conversion_(matrix * kNegateZ),
          normals_(normalMatrix(conversion_)),
          static_(hints & kLoadStatic),
          animationOnly_(hints & kLoadSequence),
          brushes_(scene, file, textures) {}

    // Null means endMesh refused some node's surfaces. A sequence load leaves the meshes out, so
    // no skins are collected and addAnimations gives only the root an animator.
    std::unique_ptr<MeshModel> build() {
        auto root = std::make_unique<MeshModel>();
        addNode(*scene_.mRootNode, *root);
        if (!animationOnly_) {
            for (const auto& [node, entity] : nodes_)
                if (!addMeshes(*node, *entity)) return nullptr;
        }
        if (!static_) addAnimations(*root);
        return root;
    }

private:
    // The node's entity, then its children's below it (pre-order).
    void addNode(const aiNode& node, MeshModel& entity) {
        std::string name = node.mName.C_Str();
        entity.setLocalTransform(conversion_.transform(transformOf(node.mTransformation)));
        // try_emplace keeps the first entity of a repeated name, so bones and channels resolve to
        // that one; the name is copied as the key before it is moved below.
        byName_.try_emplace(name, &entity);
        entity.setName(std::move(name));
        nodes_.emplace_back(&node, &entity);
        for (unsigned c = 0; c < node.mNumChildren; ++c) {
            auto owned = std::make_unique<MeshModel>();
            MeshModel& child = *owned;
            owned.release()->setParent(&entity);
            addNode(*node.mChildren[c], child);
        }
    }

    Object* named(const aiString& name) const {
        auto found = byName_.find(std::string_view(name.C_Str()));
        return found == byName_.end() ? nullptr : found->second;
    }

    // Every mesh of the node into its entity's body. A skinned mesh's vertices are posed where
    // their heaviest bone puts them in the file's bind pose (in the loaded tree's space), the
    // pose the bones are bound to.
    bool addMeshes(const aiNode& node, MeshModel& entity) {
        if (node.mNumMeshes == 0) return true;
        Skin skin{&entity, {&entity}};
        bool allNormals = true;
        builder_.beginMesh();
        for (unsigned m = 0; m < node.mNumMeshes; ++m) {
            const aiMesh& mesh = *scene_.mMeshes[node.mMeshes[m]];
            // A mesh without triangles is passed over whole, so its lack of normals does not count
            // either.
            if (!(mesh.mPrimitiveTypes & aiPrimitiveType_TRIANGLE)) continue;
            allNormals = allNormals && mesh.HasNormals();
            addMesh(mesh, entity, skin);
        }
        if (!builder_.endMesh(entity.body())) return false;
        // One mesh without normals is enough to have them updated for the node's whole body,
        // including meshes that brought their own.
        if (!allNormals) entity.body().updateNormals();
        if (skin.bones.size() > 1) skins_.push_back(std::move(skin));
        return true;
    }

    void addMesh(const aiMesh& mesh, MeshModel& entity, Skin& skin) {
        // Face indices count from the mesh's own first vertex: with 100 vertices already in the
        // builder, index 5 means 105.
        const uint32_t base = uint32_t(builder_.vertexCount());
        // Per vertex: its bone in the skin's list (0: the mesh itself) and that bone's weight.
        std::vector<int32_t> bones(mesh.mNumVertices, 0);
        std::vector<Transform> bindPoses{entity.worldTransform()};
        if (!static_) {
            std::vector<float> weights(mesh.mNumVertices, 0);
            for (unsigned b = 0; b < mesh.mNumBones; ++b) {
                const aiBone& bone = *mesh.mBones[b];
                Object* object = named(bone.mName);
                if (!object) continue;
                // The list is shared by the node's meshes, so a bone met in an earlier mesh keeps
                // its number.
                auto listed = std::find(skin.bones.begin(), skin.bones.end(), object);
                const int32_t index = int32_t(listed - skin.bones.begin());
                if (listed == skin.bones.end()) skin.bones.push_back(object);
                // Poses are per mesh but numbered as in the shared list: if this mesh uses only
                // bone 3, the poses grow from 1 to 4 and slots 1 and 2 go unread.
                bindPoses.resize(std::max(bindPoses.size(), size_t(index) + 1));
                // The offset matrix takes the mesh's bind pose into the bone's space, and the
                // bone's world transform carries it on into the tree's.
                bindPoses[size_t(index)] =
                    object->worldTransform() * conversion_.transform(transformOf(bone.mOffsetMatrix));
                for (unsigned w = 0; w < bone.mNumWeights; ++w) {
                    const aiVertexWeight& weight = bone.mWeights[w];
                    // Strictly greater, so on a tie the first bone stays, and a vertex with no
                    // positive weight stays with the mesh. Weights of 0.3 and 0.7 leave only the
                    // second bone.
                    if (weight.mWeight > weights[weight.mVertexId]) {
                        weights[weight.mVertexId] = weight.mWeight;
                        bones[weight.mVertexId] = index;
                    }
                }
            }
        }
        const bool skinned = skin.bones.size() > 1;
        for (unsigned v = 0; v < mesh.mNumVertices; ++v) {
            Vertex vertex;
            vertex.position = conversion_.point(vectorOf(mesh.mVertices[v]));
            if (mesh.mNormals) vertex.normal = normals_ * vectorOf(mesh.mNormals[v]);
            if (skinned) {
                const Transform& pose = bindPoses[size_t(bones[v])];
                vertex.position = pose * vertex.position;
                vertex.normal = pose.normal(vertex.normal);
                vertex.bone = bones[v];
            }
            vertex.normal = normalized(vertex.normal);
            if (mesh.mColors[0]) {
                const aiColor4D& color = mesh.mColors[0][v];
                vertex.red = color.r;
                vertex.green = color.g;
                vertex.blue = color.b;
            } else {
                vertex.red = vertex.green = vertex.blue = 1;
            }
            for (int set = 0; set < 2; ++set) {
                // One set serves both.
                const aiVector3D* coords = mesh.mTextureCoords[set] ? mesh.mTextureCoords[set] : mesh.mTextureCoords[0];
                if (coords) vertex.coords[set] = {coords[v].x, coords[v].y};
            }
            builder_.addVertex(vertex);
        }
        const auto& brush = brushes_.brush(mesh.mMaterialIndex);
        for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
            const aiFace& face = mesh.mFaces[f];
            if (face.mNumIndices != 3) continue;
            const uint32_t a = base + face.mIndices[0], b = base + face.mIndices[1], c = base + face.mIndices[2];
            // A reflecting conversion reverses the winding; exchanging the last two corners, (0,
            // 1, 2) to (0, 2, 1), turns it back, in step with the negation in normalMatrix.
            if (conversion_.flip)
                builder_.addTriangle(a, c, b, brush);
            else
                builder_.addTriangle(a, b, c, brush);
        }
    }

    // Sequence n is the file's animation n; the root's animator plays them over every node (a
    // skinned root's over itself and its bones first), and each other skinned mesh gets an
    // animator over itself and its bones for its bone list.
    void addAnimations(MeshModel& root) {
        std::vector<int> lengths;
        // A file without animations still makes one pass, with length 0, so the root has an
        // animator. addKeys comes before the sequence is made, so that its keys are waiting in the
        // nodes' pending sets.
        for (unsigned a = 0; a < std::max(scene_.mNumAnimations, 1u); ++a) {
            lengths.push_back(a < scene_.mNumAnimations ? addKeys(*scene_.mAnimations[a]) : 0);
            if (a == 0)
                root.animator = rootAnimator(root, lengths[0]);
            else
                root.animator->addSequence(lengths[a]);
        }
        for (Skin& skin : skins_) {
            // The root's own animator already covers its bones. The others are given theirs before
            // createBones runs.
            if (skin.mesh != &root) skin.mesh->animator = std::make_unique<Animator>(skin.bones, 0);
            createBones(*skin.mesh);
        }
    }

    std::unique_ptr<Animator> rootAnimator(MeshModel& root, int length) {
        auto skinnedRoot = std::find_if(skins_.begin(), skins_.end(), [&](const Skin& s) { return s.mesh == &root; });
        if (skinnedRoot == skins_.end()) return std::make_unique<Animator>(root, length);
        // The skin's list goes first and unchanged, because vertex bone numbers are positions in
        // it; the other nodes follow, without those already listed.
        std::vector<Object*> objects = skinnedRoot->bones;
        for (const auto& [node, entity] : nodes_)
            if (std::find(objects.begin(), objects.end(), entity) == objects.end()) objects.push_back(entity);
        return std::make_unique<Animator>(objects, length);
    }

    // The animation's keys into the pending key sets of the nodes it names; its length.
    int addKeys(const aiAnimation& animation) {
        const double rate = animation.mTicksPerSecond;
        // The stated duration is only a minimum: with a duration of frame 40 and a key at 45 the
        // length is 45. Channels that name no node do not count.
        int32_t length = frameOf(animation.mDuration, rate);
        for (unsigned c = 0; c < animation.mNumChannels; ++c) {
            const aiNodeAnim& channel = *animation.mChannels[c];
            Object* object = named(channel.mNodeName);
            if (!object) continue;
            Animation& keys = object->pendingAnimation;
            for (unsigned k = 0; k < channel.mNumPositionKeys; ++k) {
                const aiVectorKey& key = channel.mPositionKeys[k];
                const int32_t frame = frameOf(key.mTime, rate);
                length = std::max(length, frame);
                keys.setPositionKey(frame, conversion_.point(vectorOf(key.mValue)));
            }
            for (unsigned k = 0; k < channel.mNumScalingKeys; ++k) {
                const aiVectorKey& key = channel.mScalingKeys[k];
                const int32_t frame = frameOf(key.mTime, rate);
                length = std::max(length, frame);
                // A scale has axes but no sense of direction: with an identity matrix, (1, 2, 3)
                // converts to (1, 2, -3), and the absolute values drop the sign the reflection
                // brought in.
                const Vector s = conversion_.direction(vectorOf(key.mValue));
                keys.setScaleKey(frame, {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
            }
            for (unsigned k = 0; k < channel.mNumRotationKeys; ++k) {
                const aiQuatKey& key = channel.mRotationKeys[k];
                const int32_t frame = frameOf(key.mTime, rate);
                length = std::max(length, frame);
                const Matrix rotation = conversion_.transform({matrixOf(key.mValue.GetMatrix()), {}}).m;
                keys.setRotationKey(frame, Quat::fromMatrix(rotation));
            }
        }
        return length;
    }

    const aiScene& scene_;
    // normals_ is computed from conversion_, and members initialise in declaration order, so
    // conversion_ must stay above it.
    const LoaderConversion conversion_;
    const Matrix normals_;
    const bool static_, animationOnly_;
    AssimpBrushes brushes_;
    MeshBuilder builder_;
    std::vector<std::pair<const aiNode*, MeshModel*>> nodes_;  // pre-order
    std::map<std::string, MeshModel*, std::less<>> byName_;    // the first node of each name
    std::vector<Skin> skins_;
};

class AssimpLoader final : public MeshLoader {
public:
    std::unique_ptr<MeshModel> load(const std::string& file, const Transform& matrix, int hints,
                                    TextureLibrary& textures) override {
        // The import owns the scene and lives until the return, past the build; nothing in the
        // returned tree may point into the scene.
        AssimpImport imported = importModel(file);
        if (!imported.scene) {
            sys::noteLoadFailure(imported.error);  // for the load's warning line
            return nullptr;
        }
        auto root = buildAssimp(*imported.scene, file, matrix, hints, textures);
        if (!root) sys::noteLoadFailure("a surface needs more than 65536 vertices");
        return root;
    }
};

}  // namespace

MeshLoader& assimpLoader() {
    static AssimpLoader loader;
    return loader;
}

std::unique_ptr<MeshModel> buildAssimp(const aiScene& scene, const std::string& file, const Transform& matrix,
                                       int hints, TextureLibrary& textures) {
    return AssimpBuilder(scene, file, matrix, hints, textures).build();
}

}  // namespace vexil::engine3d::loaders
