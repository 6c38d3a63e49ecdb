/*
 * Turns a VX3D byte span into a V3dFile, or into a reason text when the bytes break a rule. Chunks
 * holds the position and does the bounds-checked reads, and Reader walks the chunk tree on top of
 * it. Nodes land in one flat list, a parent ahead of its children, linked by index. Two things are
 * shared across the node recursion: the stack of meshes still open and the bones waiting for a
 * mesh. Data must precede its use: textures before brushes, brushes before nodes, vertices before
 * the bone weights that bind them.
 */
#include "engine3d/loaders/V3dReader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string_view>
#include <vector>

namespace vexil::engine3d::loaders {
namespace {

// Thrown from whatever depth the parse has reached and turned into a plain result by readV3d, so
// the read methods need no error returns.
struct Malformed {
    std::string reason;
};

[[noreturn]] void fail(std::string reason) { throw Malformed{std::move(reason)}; }

// The byte position and the stack of the ends of the chunks entered.
class Chunks {
public:
    // The whole input acts as the outermost chunk, so the stack has an end to compare with before
    // the first enter().
    explicit Chunks(std::span<const uint8_t> bytes) : bytes_(bytes) { ends_.push_back(bytes.size()); }

    // Enters the next child chunk of the current one and gives its tag; nothing (and the rest of
    // the current chunk skipped) when fewer bytes than a header are left in it.
    std::optional<std::string_view> enter() {
        // Nothing is pushed on this path, so a caller must pair leave() only with an enter() that
        // gave a tag.
        if (left() < 8) {
            pos_ = end();
            return std::nullopt;
        }
        const auto* tag = reinterpret_cast<const char*>(bytes_.data() + pos_);
        pos_ += 4;
        const uint32_t length = readWord();
        // The length excludes the 8 header bytes and is compared with what is left after them:
        // with 20 bytes left in the parent, a child may hold at most 12. Comparing before adding
        // also keeps pos_ + length from overflowing.
        if (length > left()) fail("a chunk at byte " + std::to_string(pos_ - 8) + " runs past the end of its parent");
        ends_.push_back(pos_ + length);
        return std::string_view(tag, 4);
    }
    // Skips what is left of the current chunk and leaves it.
    void leave() {
        // Jumping to the recorded end, not to where reading stopped, is what lets a caller ignore
        // a chunk or read just its first fields.
        pos_ = ends_.back();
        ends_.pop_back();
    }

    bool more() const { return pos_ < end(); }
    // Cannot wrap below zero: the reads check before they advance, and a child's end lies within
    // its parent's.
    size_t left() const { return end() - pos_; }

    int32_t readInt() { return int32_t(readWord()); }
    float readFloat() { return std::bit_cast<float>(readWord()); }
    template <size_t N>
    void readFloats(std::array<float, N>& values) {
        for (float& value : values) value = readFloat();
    }
    // The count stays 64 bits wide until it has passed the check, so a huge product of file values
    // cannot be narrowed into a small skip.
    void skip(uint64_t count) {
        if (count > left()) cutShort();
        pos_ += size_t(count);
    }
    // Bytes up to a NUL, which must lie inside the chunk.
    std::string readText() {
        const auto* start = bytes_.data() + pos_;
        // The search is limited to the current chunk, so a missing NUL fails here instead of
        // running into the next chunk.
        const auto* nul = static_cast<const uint8_t*>(std::memchr(start, 0, left()));
        if (!nul) fail("a text at byte " + std::to_string(pos_) + " has no end inside its chunk");
        std::string text(reinterpret_cast<const char*>(start), size_t(nul - start));
        pos_ += text.size() + 1;
        return text;
    }

private:
    size_t end() const { return ends_.back(); }
    [[noreturn]] void cutShort() const { fail("a chunk's fields run past its end at byte " + std::to_string(pos_)); }
    uint32_t readWord() {
        if (left() < 4) cutShort();
        const uint8_t* b = bytes_.data() + pos_;
        pos_ += 4;
        // Assembles the word from the lowest byte up, whatever the host's byte order: bytes 01 02
        // 00 00 give 1 + 2 * 256 = 513.
        return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    }

    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
    std::vector<size_t> ends_;
};

class Reader {
public:
    explicit Reader(std::span<const uint8_t> bytes) : in_(bytes) {}

    V3dFile read() {
        // An input too short for a header gives an empty optional, which also differs from the tag
        // and so ends in the same failure.
        if (in_.enter() != "VX3D") fail("not a VX3D file");
        file_.version = in_.readInt();
        if (file_.version > 1) fail("version " + std::to_string(file_.version) + " is not supported");
        while (auto tag = in_.enter()) {
            if (*tag == "TEXS") {
                readTextures();
            } else if (*tag == "BRUS") {
                readBrushes();
            } else if (*tag == "NODE") {
                // A later top-level node replaces an earlier one, with the bones it collected.
                file_.nodes.clear();
                bones_.clear();
                readNode(-1, 1);
            }
            in_.leave();
        }
        in_.leave();
        if (file_.nodes.empty()) fail("no NODE chunk");
        // Moves the result out, so a Reader serves for a single read().
        return std::move(file_);
    }

private:
    // A mesh being read: its node and the weight that bound each vertex to its bone so far.
    struct OpenMesh {
        int32_t node;
        std::vector<float> weights;
    };

    // The reference points into file_.nodes and dies when that vector grows, so it must not be
    // held across a nested readNode.
    V3dMesh& meshOf(const OpenMesh& open) { return *file_.nodes[size_t(open.node)].mesh; }

    void readTextures() {
        // Records run to the end of the chunk with no count stored. A partial last record fails in
        // one of the reads.
        while (in_.more()) {
            V3dTexture& texture = file_.textures.emplace_back();
            texture.file = in_.readText();
            texture.flags = in_.readInt();
            texture.blend = in_.readInt();
            texture.positionU = in_.readFloat();
            texture.positionV = in_.readFloat();
            texture.scaleU = in_.readFloat();
            texture.scaleV = in_.readFloat();
            texture.rotation = in_.readFloat();
        }
    }

    void readBrushes() {
        const int32_t count = in_.readInt();
        // The count is shared by all brushes of the chunk and bounds the index into brush.textures
        // below, so it must be checked before the loop.
        if (count < 0 || count > kV3dBrushTextures) fail("a brush chunk has " + std::to_string(count) + " textures");
        while (in_.more()) {
            V3dBrush& brush = file_.brushes.emplace_back();
            brush.name = in_.readText();
            brush.red = in_.readFloat();
            brush.green = in_.readFloat();
            brush.blue = in_.readFloat();
            brush.alpha = in_.readFloat();
            brush.shininess = in_.readFloat();
            brush.blend = in_.readInt();
            brush.fx = in_.readInt();
            brush.textures.fill(-1);
            for (int i = 0; i < count; ++i) {
                const int32_t texture = in_.readInt();
                // The size is cast to a signed type so that a negative index compares as negative
                // and passes; it is stored as -1, no texture. Textures read after this chunk are
                // not counted yet.
                if (texture >= int64_t(file_.textures.size()))
                    fail("brush texture " + std::to_string(texture) + " does not exist");
                brush.textures[size_t(i)] = texture < 0 ? -1 : texture;
            }
        }
    }

    // Gives -1 for no brush. With anyNegative false, as for a mesh, -1 is accepted but -2 fails;
    // with it true, as for a triangle set, both mean none.
    int32_t brushIndex(int32_t index, bool anyNegative) {
        if (index < 0 && (anyNegative || index == -1)) return -1;
        if (index < 0 || index >= int64_t(file_.brushes.size()))
            fail("brush " + std::to_string(index) + " does not exist");
        return index;
    }

    void readNode(int32_t parent, int depth) {
        // Top-level nodes start at depth 1, so the limit itself is still allowed. It bounds the
        // recursion, and with it the call stack, for hostile nesting.
        if (depth > kV3dMaxNodeDepth) fail("nodes nest deeper than " + std::to_string(kV3dMaxNodeDepth));
        const auto index = int32_t(file_.nodes.size());
        file_.nodes.emplace_back().parent = parent;
        if (parent >= 0) file_.nodes[size_t(parent)].children.push_back(index);
        {
            // The reference is confined to this block because nested nodes append to file_.nodes
            // and may move its elements. Below, the node is looked up again by index.
            V3dNode& node = file_.nodes.back();
            node.name = in_.readText();
            in_.readFloats(node.position);
            in_.readFloats(node.scale);
            in_.readFloats(node.rotation);
        }
        bool ownMesh = false;
        while (auto tag = in_.enter()) {
            if (*tag == "MESH") {
                // A second mesh in one node replaces the first.
                if (ownMesh) openMeshes_.pop_back();
                file_.nodes[size_t(index)].mesh.emplace();
                openMeshes_.push_back({index, {}});
                ownMesh = true;
                readMesh(openMeshes_.back());
            } else if (*tag == "BONE") {
                readBone(index);
            } else if (*tag == "KEYS") {
                readKeys(file_.nodes[size_t(index)].keys);
            } else if (*tag == "ANIM") {
                in_.readInt();  // flags
                file_.nodes[size_t(index)].frames = in_.readInt();
                in_.readFloat();  // frames per second
            } else if (*tag == "NODE") {
                readNode(index, depth + 1);
            }
            in_.leave();
        }
        if (ownMesh) {
            // The bones collected so far animate this mesh.
            V3dMesh& mesh = meshOf(openMeshes_.back());
            // Bone numbers on vertices count from 1, so a number equal to bones_.size() is still
            // valid. The check must come before the list is moved away.
            for (const V3dVertex& vertex : mesh.vertices) {
                if (vertex.bone > int64_t(bones_.size())) fail("a vertex is bound to a bone its mesh does not have");
            }
            mesh.bones = std::move(bones_);
            // A moved-from vector has no guaranteed content; clearing it makes sure the next mesh
            // starts with no bones.
            bones_.clear();
            openMeshes_.pop_back();
        }
    }

    void readMesh(OpenMesh& open) {
        V3dMesh& mesh = meshOf(open);
        mesh.brush = brushIndex(in_.readInt(), false);
        while (auto tag = in_.enter()) {
            if (*tag == "VRTS") {
                readVertices(open);
            } else if (*tag == "TRIS") {
                readTriangles(mesh);
            }
            in_.leave();
        }
        // Checked after all the mesh's chunks, since triangles may be stored ahead of the vertices
        // they name.
        for (const V3dTriangles& set : mesh.triangleSets) {
            for (const auto& triangle : set.indices) {
                for (uint32_t vertex : triangle) {
                    if (vertex >= mesh.vertices.size()) fail("vertex " + std::to_string(vertex) + " does not exist");
                }
            }
        }
    }

    void readVertices(OpenMesh& open) {
        V3dMesh& mesh = meshOf(open);
        const int32_t flags = in_.readInt();
        const int32_t sets = in_.readInt();
        const int32_t perSet = in_.readInt();
        if (sets < 0 || perSet < 0 || perSet > 4)
            fail("vertices with " + std::to_string(sets) + " sets of " + std::to_string(perSet) +
                 " texture coordinates");
        const bool normals = flags & 1, colors = flags & 2;
        // Bytes of one vertex: with normals, colors and 2 sets of 2 coordinates, 12 + 12 + 16 + 16
        // = 56. The 64-bit product cannot overflow, as perSet is at most 4.
        const uint64_t size = 12 + (normals ? 12 : 0) + (colors ? 16 : 0) + uint64_t(sets) * uint64_t(perSet) * 4;
        mesh.hasNormals = normals;
        // The reservation follows from the bytes present, not from a stored count: 560 bytes left
        // at 56 each reserve 10 vertices. Size is at least 12, so the division is sound.
        mesh.vertices.reserve(mesh.vertices.size() + in_.left() / size);
        while (in_.more()) {
            if (in_.left() < size) fail("a vertex is cut short");
            V3dVertex& vertex = mesh.vertices.emplace_back();
            in_.readFloats(vertex.position);
            if (normals) in_.readFloats(vertex.normal);
            if (colors) {
                in_.readFloats(vertex.color);
                in_.readFloat();  // alpha
            }
            // Keeps up to two coordinates of the first two sets. The third pass skips all
            // remaining sets at once and breaks, so a huge set count with no coordinates does not
            // spin. With 4 sets of 3, it reads 2 and skips 1 twice, then skips 24 bytes.
            for (int32_t set = 0; set < sets; ++set) {
                if (set < 2) {
                    const int32_t kept = std::min(perSet, 2);
                    for (int32_t i = 0; i < kept; ++i) vertex.texCoords[size_t(set)][size_t(i)] = in_.readFloat();
                    in_.skip(uint64_t(perSet - kept) * 4);
                } else {
                    in_.skip(uint64_t(sets - set) * uint64_t(perSet) * 4);
                    break;
                }
            }
            // Keeps weights parallel to the mesh's vertices; readBone checks an index against one
            // and uses it in both.
            open.weights.push_back(0);
        }
    }

    void readTriangles(V3dMesh& mesh) {
        V3dTriangles& set = mesh.triangleSets.emplace_back();
        set.brush = brushIndex(in_.readInt(), true);
        set.indices.reserve(in_.left() / 12);
        while (in_.more()) {
            auto& triangle = set.indices.emplace_back();
            for (uint32_t& vertex : triangle) {
                const int32_t index = in_.readInt();
                // The sign has to be tested before the cast, which would turn -1 into a large
                // index. The upper bound is left to readMesh.
                if (index < 0) fail("vertex " + std::to_string(index) + " does not exist");
                vertex = uint32_t(index);
            }
        }
    }

    // The node becomes a bone; its weights bind vertices of the mesh being read to it where
    // they are heavier than what bound them before.
    void readBone(int32_t node) {
        file_.nodes[size_t(node)].bone = true;
        bones_.push_back(node);
        // The innermost open mesh, which may belong to an ancestor node. With none open, a bone
        // without weights is still accepted.
        OpenMesh* open = openMeshes_.empty() ? nullptr : &openMeshes_.back();
        while (in_.more()) {
            const int32_t vertex = in_.readInt();
            const float weight = in_.readFloat();
            if (!open || vertex < 0 || size_t(vertex) >= open->weights.size()) {
                fail("bone weight for vertex " + std::to_string(vertex) + ", which does not exist");
            }
            // Weights start at 0 and the comparison is strict, so a zero or negative weight binds
            // nothing and a tie keeps the earlier bone. After 0.4 from bone 1, 0.6 from bone 2
            // takes the vertex, and 0.6 from bone 3 does not.
            if (weight > open->weights[size_t(vertex)]) {
                open->weights[size_t(vertex)] = weight;
                // The node was already added to bones_, so its size is this bone's number counted
                // from 1.
                meshOf(*open).vertices[size_t(vertex)].bone = int32_t(bones_.size());
            }
        }
    }

    void readKeys(std::vector<V3dKey>& keys) {
        // The mask applies to the whole chunk and fixes the size of its keys. Repeated chunks
        // append to the same node's list, each with its own channels.
        const auto channels = uint32_t(in_.readInt()) & 7;
        while (in_.more()) {
            V3dKey& key = keys.emplace_back();
            key.frame = in_.readInt();
            key.channels = channels;
            if (channels & V3dKey::kPosition) in_.readFloats(key.position);
            if (channels & V3dKey::kScale) in_.readFloats(key.scale);
            if (channels & V3dKey::kRotation) in_.readFloats(key.rotation);
        }
    }

    Chunks in_;
    V3dFile file_;
    std::vector<OpenMesh> openMeshes_;
    std::vector<int32_t> bones_;  // bone nodes collected since the last mesh took them
};

}  // namespace

std::optional<V3dFile> readV3d(std::span<const uint8_t> bytes, std::string* error) {
    try {
        return Reader(bytes).read();
    } catch (const Malformed& malformed) {
        // Written on failure alone; a successful read leaves the caller's string as it was.
        if (error) *error = malformed.reason;
        return std::nullopt;
    }
}

}  // namespace vexil::engine3d::loaders
