/*
 * Converts a parsed BSP file into the engine's level: tree, collision geometry and drawable
 * groups. build() copies nodes, leaves and vertices into engine axes, then walks the tree;
 * addLeaf() converts a face the first time a leaf names it, and later leaves reuse the result.
 * Drawn faces gather in groups by texture and lightmap, and a record marks each one's range within
 * its group. A builder serves for one build, since the finished level is moved out of it.
 */
#include "engine3d/loaders/BspLevel.h"

#include <map>
#include <span>
#include <utility>

#include "engine3d/loaders/BspPatch.h"

namespace vexil::engine3d {

namespace {

constexpr int32_t kSolidContents = 1;
constexpr int32_t kSkySurface = 0x04, kNoDrawSurface = 0x80;
// Vertices 0 to 65535 are all that a 16-bit triangle corner can address.
constexpr size_t kMaxGroupVertices = 65536;

BspDrawVertex drawVertex(const BspVertex& v) {
    // Alpha is forced to opaque and the colour packed as ARGB: 255, 128, 0 becomes 0xffff8000.
    return {bspToEngine(v.position), bspToEngine(v.normal),
            0xff000000u | uint32_t(v.colour[0]) << 16 | uint32_t(v.colour[1]) << 8 | v.colour[2], v.lightmapCoord,
            v.texCoord};
}

Box engineBox(const BspInt3& mins, const BspInt3& maxs) {
    // The box is grown from both converted corners rather than assigned, because changing axes can
    // turn a minimum into a maximum.
    Box box;
    box.grow(bspToEngine({float(mins[0]), float(mins[1]), float(mins[2])}));
    box.grow(bspToEngine({float(maxs[0]), float(maxs[1]), float(maxs[2])}));
    return box;
}

class LevelBuilder {
public:
    explicit LevelBuilder(const BspFile& file)
        : file_(file), faceRecord_(file.faces.size(), kUnseen), mapped_(file.vertices.size(), kUnmapped) {}

    BspLevel build() {
        if (file_.nodes.empty()) return {};
        level_.nodes.reserve(file_.nodes.size());
        level_.leaves.reserve(file_.leaves.size());
        level_.collision.vertices.reserve(file_.vertices.size());
        level_.collision.triangles.reserve(file_.meshVertices.size() / 3);
        level_.records.reserve(file_.faces.size());
        for (const auto& n : file_.nodes) {
            const auto& p = file_.planes[size_t(n.plane)];
            // The file's plane satisfies normal · p = distance, and negating the distance gives
            // the form normal · p + d = 0. Its size is kept, which relies on bspToEngine() not
            // scaling.
            level_.nodes.push_back({{bspToEngine(p.normal), -p.distance}, engineBox(n.mins, n.maxs), n.children});
        }
        for (const auto& l : file_.leaves) level_.leaves.push_back({l.cluster, engineBox(l.mins, l.maxs), {}});
        // All file vertices go in first and in file order, so their file numbers serve directly as
        // collision indices; patch vertices are appended behind them.
        for (const auto& v : file_.vertices) level_.collision.vertices.push_back(bspToEngine(v.position));
        level_.visibility = file_.visibility;

        // Depth first from the root, child 0 before child 1 (the reader made sure it is a tree).
        std::vector<int32_t> stack{0};
        while (!stack.empty()) {
            int32_t entry = stack.back();
            stack.pop_back();
            if (entry < 0) {
                // A negative entry names leaf -(entry + 1): -1 is leaf 0 and -3 is leaf 2.
                addLeaf(level_.leaves[size_t(-(entry + 1))], file_.leaves[size_t(-(entry + 1))]);
                continue;
            }
            const auto& children = file_.nodes[size_t(entry)].children;
            stack.push_back(children[1]);
            stack.push_back(children[0]);
        }
        return std::move(level_);
    }

private:
    static constexpr int32_t kUnseen = -2, kNoRecord = -1;
    static constexpr uint32_t kUnmapped = ~0u;

    void addLeaf(BspTreeLeaf& leaf, const BspLeaf& record) {
        for (int32_t k = 0; k < record.leafFaceCount; ++k) {
            size_t face = size_t(file_.leafFaces[size_t(record.firstLeafFace + k)]);
            // A face that is not drawn is stored as kNoRecord, not left kUnseen, so a second leaf
            // naming it does not add its collision triangles again.
            if (faceRecord_[face] == kUnseen) faceRecord_[face] = addFace(file_.faces[face]);
            if (faceRecord_[face] >= 0) leaf.records.push_back(uint32_t(faceRecord_[face]));
        }
    }

    // The face's record, or kNoRecord when it is not drawn.
    int32_t addFace(const BspFace& face) {
        if (!face.hasTriangles() && !face.isPatch()) return kNoRecord;
        bool drawn = true, collides = true;
        // Non-solid faces neither draw nor collide, while solid sky and no-draw faces only
        // collide. A face without a texture does both.
        if (face.texture >= 0) {
            const auto& texture = file_.textures[size_t(face.texture)];
            if (!(texture.contentsFlags & kSolidContents))
                drawn = collides = false;
            else if (texture.surfaceFlags & (kSkySurface | kNoDrawSurface))
                drawn = false;
        }
        if (face.isPatch()) {
            auto controls = std::span(file_.vertices).subspan(size_t(face.firstVertex), size_t(face.vertexCount));
            if (collides) addPatchCollision(controls, face.patchSize);
            return drawn ? drawPatch(face, controls) : kNoRecord;
        }
        if (collides) {
            // Testing k + 2 leaves out an incomplete last triangle: 7 mesh vertices give two
            // triangles.
            for (int32_t k = 0; k + 2 < face.meshVertexCount; k += 3)
                level_.collision.triangles.push_back(
                    {fileVertex(face, k), fileVertex(face, k + 1), fileVertex(face, k + 2)});
        }
        return drawn ? drawPolygon(face) : kNoRecord;
    }

    uint32_t fileVertex(const BspFace& face, int32_t k) const {
        return uint32_t(face.firstVertex + file_.meshVertices[size_t(face.firstMeshVertex + k)]);
    }

    void addPatchCollision(std::span<const BspVertex> controls, std::array<int32_t, 2> size) {
        auto grid = tessellatePatch(controls, size[0], size[1], 0);
        // The patch numbers its vertices from 0, so its triangles are shifted by the collision
        // vertices already present.
        uint32_t base = uint32_t(level_.collision.vertices.size());
        for (const auto& v : grid.vertices) level_.collision.vertices.push_back(bspToEngine(v.position));
        for (const auto& t : grid.triangles)
            level_.collision.triangles.push_back({base + t[0], base + t[1], base + t[2]});
    }

    int32_t drawPatch(const BspFace& face, std::span<const BspVertex> controls) {
        auto [width, height] = face.patchSize;
        // The size is checked before tessellating, as a patch too large for any group cannot be
        // indexed. It goes undrawn, but its collision has already been added.
        if (patchGridSize(width, height, kBspDrawPatchLevel) > kMaxGroupVertices) return kNoRecord;
        auto grid = tessellatePatch(controls, width, height, kBspDrawPatchLevel);
        auto [group, record] = startRecord(face, grid.vertices.size());
        for (const auto& v : grid.vertices) group.vertices.push_back(drawVertex(v));
        for (const auto& t : grid.triangles)
            group.triangles.push_back({uint16_t(record.firstVertex + t[0]), uint16_t(record.firstVertex + t[1]),
                                       uint16_t(record.firstVertex + t[2])});
        return finishRecord(group, record);
    }

    int32_t drawPolygon(const BspFace& face) {
        // The face's vertices in first-use order, numbered from 0.
        std::vector<uint32_t>& used = used_;
        used.clear();
        for (int32_t k = 0; k < face.meshVertexCount; ++k) {
            uint32_t v = fileVertex(face, k);
            // The mapping doubles as the test for a vertex already met: mesh vertices 5, 7, 5
            // leave 5 and 7 in the list, at places 0 and 1.
            if (mapped_[v] == kUnmapped) {
                mapped_[v] = uint32_t(used.size());
                used.push_back(v);
            }
        }
        int32_t result = kNoRecord;
        if (used.size() <= kMaxGroupVertices) {
            auto [group, record] = startRecord(face, used.size());
            for (uint32_t v : used) group.vertices.push_back(drawVertex(file_.vertices[v]));
            for (int32_t k = 0; k + 2 < face.meshVertexCount; k += 3) {
                std::array<uint16_t, 3> corners;
                for (int c = 0; c < 3; ++c)
                    corners[size_t(c)] = uint16_t(record.firstVertex + mapped_[fileVertex(face, k + c)]);
                group.triangles.push_back(corners);
            }
            result = finishRecord(group, record);
        }
        // Resetting just the entries this face touched avoids clearing the whole array per face.
        // An entry left behind would make a later face skip that vertex and use a wrong place.
        for (uint32_t v : used) mapped_[v] = kUnmapped;
        return result;
    }

    // The group of the face's texture and lightmap with room for `vertices` more, and a record
    // starting at its current counts.
    std::pair<BspFaceGroup&, BspFaceRecord> startRecord(const BspFace& face, size_t vertices) {
        int32_t lightmap = face.lightmap < 0 ? -1 : face.lightmap;
        auto key = std::make_pair(face.texture < 0 ? -1 : face.texture, lightmap);
        auto it = groupOf_.find(key);
        // A full group stays in the level for the records that name it, and the key moves on to a
        // new one: at 65000 vertices, a face needing 600 more opens another group.
        if (it == groupOf_.end() || level_.groups[it->second].vertices.size() + vertices > kMaxGroupVertices) {
            level_.groups.push_back({key.first, key.second, {}, {}});
            it = groupOf_.insert_or_assign(key, uint32_t(level_.groups.size() - 1)).first;
        }
        // This reference lasts only until another group is pushed, so a record must be finished
        // before the next is started.
        auto& group = level_.groups[it->second];
        return {group,
                BspFaceRecord{it->second, uint32_t(group.vertices.size()), 0, uint32_t(group.triangles.size()), 0}};
    }

    int32_t finishRecord(const BspFaceGroup& group, BspFaceRecord record) {
        // Counts are how far the group has grown since startRecord(), so nothing else may be
        // appended to it in between.
        record.vertexCount = uint32_t(group.vertices.size()) - record.firstVertex;
        record.triangleCount = uint32_t(group.triangles.size()) - record.firstTriangle;
        level_.records.push_back(record);
        return int32_t(level_.records.size() - 1);
    }

    const BspFile& file_;
    BspLevel level_;
    std::vector<int32_t> faceRecord_;  // per face: kUnseen, kNoRecord or its record
    std::vector<uint32_t> mapped_;     // per file vertex, while a polygon is added: its place in the face
    std::vector<uint32_t> used_;       // scratch of drawPolygon
    std::map<std::pair<int32_t, int32_t>, uint32_t> groupOf_;
};

}  // namespace

BspLevel buildBspLevel(const BspFile& file) { return LevelBuilder(file).build(); }

}  // namespace vexil::engine3d
