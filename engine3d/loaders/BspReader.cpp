/*
 * Decodes a level file held in memory into the plain tables of a BspFile, or yields nothing when a
 * check fails. The header is read first and gives one byte span per lump; each span is then cut
 * into fixed-size records whose fields are read strictly in file order. References between tables
 * are checked last, in one pass, because they can point at lumps read later than their own. Code
 * that receives a BspFile can therefore follow the checked indices without testing them again.
 */
#include "engine3d/loaders/BspReader.h"

#include <vector>

#include "engine3d/loaders/RecordReader.h"
#include "host/LittleEndian.h"

namespace vexil::engine3d {

namespace {

// The order is that of the offset and length pairs in the header, since readBsp uses the loop
// counter as the lump's number. Moving an entry would make a lump be read with another's layout.
enum Lump {
    kEntities,
    kTextures,
    kPlanes,
    kNodes,
    kLeaves,
    kLeafFaces,
    kLeafBrushes,
    kModels,
    kBrushes,
    kBrushSides,
    kVertices,
    kMeshVertices,
    kEffects,
    kFaces,
    kLightmaps,
    kLightVolumes,
    kVisibility,
    kLumpCount
};

// Bytes per record, indexed by Lump. readBsp rejects a lump that is not a multiple of its entry,
// so each size must agree with the one passed to readRecords: a vertex is 12 + 8 + 8 + 12 + 4 = 44
// bytes. Lumps of size 1 are plain bytes and accept any length.
constexpr size_t kRecordSize[kLumpCount] = {1, 72, 16, 36, 48, 4, 4, 40, 12, 8, 44, 4, 72, 104, kBspLightmapSize, 8, 1};

// Reads every record of a lump into `out` with `read`, once the lump is known to be whole records.
template <typename T, typename Read>
void readRecords(std::span<const uint8_t> lump, size_t size, std::vector<T>& out, Read read) {
    out.resize(lump.size() / size);
    for (size_t i = 0; i < out.size(); ++i) {
        // Each record gets a reader over its own bytes only, so a callback that reads too few
        // fields cannot shift the records after it.
        RecordReader in(lump.subspan(i * size, size));
        read(in, out[i]);
    }
}

void readVec3(RecordReader& in, BspVec3& v) {
    for (auto& c : v) c = in.f32();
}
void readInt3(RecordReader& in, BspInt3& v) {
    for (auto& c : v) c = in.i32();
}

// A range [first, first + count) within a table of `size` entries.
bool inRange(int32_t first, int32_t count, size_t size) {
    // The sum is taken in 64 bits, as two large int32_t values would overflow. An empty range may
    // start right at the end: first 10, count 0 passes for a table of 10.
    return first >= 0 && count >= 0 && uint64_t(first) + uint64_t(count) <= size;
}
bool isIndex(int32_t i, size_t size) { return i >= 0 && uint64_t(i) < size; }

// Returns false at the first bad reference. It needs every table filled, the visibility counts
// included, and changes nothing.
bool checkReferences(const BspFile& f) {
    // A tree: every node or leaf has one parent at most, and a node's children come after it.
    std::vector<bool> nodeHasParent(f.nodes.size()), leafHasParent(f.leaves.size());
    for (size_t n = 0; n < f.nodes.size(); ++n) {
        const auto& node = f.nodes[n];
        if (!isIndex(node.plane, f.planes.size())) return false;
        for (int32_t child : node.children) {
            // A child must have a higher index than its parent, which rules out cycles and keeps
            // node 0 from being anyone's child.
            if (child >= 0 && (uint64_t(child) <= n || uint64_t(child) >= f.nodes.size())) return false;
            // Child -1 is leaf 0 and -5 is leaf 4. Adding 1 before negating keeps the lowest
            // int32_t from overflowing.
            if (child < 0 && !isIndex(-(child + 1), f.leaves.size())) return false;
            // With vector<bool>, auto yields a proxy to the stored bit, not a copy, so the
            // assignment below marks the child as taken. Declaring it bool would lose the mark and
            // let shared children through.
            auto hasParent = child >= 0 ? nodeHasParent[size_t(child)] : leafHasParent[size_t(-(child + 1))];
            if (hasParent) return false;
            hasParent = true;
        }
    }
    const bool hasVisibility = f.visibility.clusterCount > 0;
    for (const auto& leaf : f.leaves) {
        if (!inRange(leaf.firstLeafFace, leaf.leafFaceCount, f.leafFaces.size()) ||
            !inRange(leaf.firstLeafBrush, leaf.leafBrushCount, f.leafBrushes.size()))
            return false;
        // Negative clusters pass, so users of a leaf must handle them before indexing a row.
        if (hasVisibility && leaf.cluster >= f.visibility.clusterCount) return false;
    }
    for (int32_t face : f.leafFaces)
        if (!isIndex(face, f.faces.size())) return false;
    for (int32_t brush : f.leafBrushes)
        if (!isIndex(brush, f.brushes.size())) return false;
    for (const auto& m : f.models)
        if (!inRange(m.firstFace, m.faceCount, f.faces.size()) ||
            !inRange(m.firstBrush, m.brushCount, f.brushes.size()))
            return false;
    for (const auto& b : f.brushes)
        if (!inRange(b.firstSide, b.sideCount, f.brushSides.size()) || !isIndex(b.texture, f.textures.size()))
            return false;
    for (const auto& s : f.brushSides)
        if (!isIndex(s.plane, f.planes.size()) || !isIndex(s.texture, f.textures.size())) return false;
    // A brush of -1 is accepted as an effect without one.
    for (const auto& e : f.effects)
        if (e.brush != -1 && !isIndex(e.brush, f.brushes.size())) return false;
    for (const auto& face : f.faces) {
        // A negative texture passes and has to be handled by whoever draws the face.
        if (face.texture >= 0 && !isIndex(face.texture, f.textures.size())) return false;
        if (!inRange(face.firstVertex, face.vertexCount, f.vertices.size()) ||
            !inRange(face.firstMeshVertex, face.meshVertexCount, f.meshVertices.size()))
            return false;
        if (face.hasTriangles()) {
            for (int32_t k = 0; k < face.meshVertexCount; ++k) {
                // Mesh vertices are offsets from the face's first vertex: first vertex 100 and
                // offset 5 give vertex 105. The sum is signed and 64 bits wide, so a negative
                // offset or a large one is caught below. Faces without triangles skip this test.
                int64_t v = int64_t(face.firstVertex) + f.meshVertices[size_t(face.firstMeshVertex + k)];
                if (v < 0 || uint64_t(v) >= f.vertices.size()) return false;
            }
        }
        if (face.isPatch()) {
            auto [w, h] = face.patchSize;
            // Spans of three control points share their end points, so a side has 3, 5, 7 and so
            // on. A 3 x 5 patch needs at least 15 vertices.
            if (w < 3 || h < 3 || w % 2 == 0 || h % 2 == 0 || int64_t(w) * h > face.vertexCount) return false;
        }
    }
    return true;
}

}  // namespace

std::optional<BspFile> readBsp(std::span<const uint8_t> file) {
    if (file.size() < kBspHeaderSize) return std::nullopt;
    RecordReader header(file.first(kBspHeaderSize));
    if (header.text(4) != "IBSP" || header.i32() != 46) return std::nullopt;
    std::span<const uint8_t> lumps[kLumpCount];
    for (int i = 0; i < kLumpCount; ++i) {
        int32_t offset = header.i32(), length = header.i32();
        // The span stays empty, so its table does too, and any index into that table later fails
        // checkReferences.
        if (offset == 0 || length == 0) continue;  // an absent lump
        // Signs are tested before the casts, which would turn a negative value into a huge
        // unsigned one.
        if (offset < 0 || length < 0 || !fitsIn(file, uint64_t(offset), uint64_t(length)) ||
            size_t(length) % kRecordSize[i] != 0)
            return std::nullopt;
        lumps[i] = file.subspan(size_t(offset), size_t(length));
    }

    BspFile f;
    f.entities.assign(lumps[kEntities].begin(), lumps[kEntities].end());
    // The text ends at its first zero byte; padding after it is dropped.
    if (auto end = f.entities.find('\0'); end != std::string::npos) f.entities.resize(end);
    readRecords(lumps[kTextures], 72, f.textures, [](RecordReader& in, BspTexture& t) {
        t.name = in.text(64);
        t.surfaceFlags = in.i32();
        t.contentsFlags = in.i32();
    });
    readRecords(lumps[kPlanes], 16, f.planes, [](RecordReader& in, BspPlane& p) {
        readVec3(in, p.normal);
        p.distance = in.f32();
    });
    readRecords(lumps[kNodes], 36, f.nodes, [](RecordReader& in, BspNode& n) {
        n.plane = in.i32();
        // Braced initialisers are evaluated left to right, so child 0 is read first. Function
        // arguments would not guarantee that order.
        n.children = {in.i32(), in.i32()};
        readInt3(in, n.mins);
        readInt3(in, n.maxs);
    });
    readRecords(lumps[kLeaves], 48, f.leaves, [](RecordReader& in, BspLeaf& l) {
        l.cluster = in.i32();
        l.area = in.i32();
        readInt3(in, l.mins);
        readInt3(in, l.maxs);
        l.firstLeafFace = in.i32();
        l.leafFaceCount = in.i32();
        l.firstLeafBrush = in.i32();
        l.leafBrushCount = in.i32();
    });
    readRecords(lumps[kLeafFaces], 4, f.leafFaces, [](RecordReader& in, int32_t& i) { i = in.i32(); });
    readRecords(lumps[kLeafBrushes], 4, f.leafBrushes, [](RecordReader& in, int32_t& i) { i = in.i32(); });
    readRecords(lumps[kModels], 40, f.models, [](RecordReader& in, BspModelRecord& m) {
        readVec3(in, m.mins);
        readVec3(in, m.maxs);
        m.firstFace = in.i32();
        m.faceCount = in.i32();
        m.firstBrush = in.i32();
        m.brushCount = in.i32();
    });
    readRecords(lumps[kBrushes], 12, f.brushes, [](RecordReader& in, BspBrush& b) {
        b.firstSide = in.i32();
        b.sideCount = in.i32();
        b.texture = in.i32();
    });
    readRecords(lumps[kBrushSides], 8, f.brushSides, [](RecordReader& in, BspBrushSide& s) {
        s.plane = in.i32();
        s.texture = in.i32();
    });
    readRecords(lumps[kVertices], 44, f.vertices, [](RecordReader& in, BspVertex& v) {
        readVec3(in, v.position);
        v.texCoord = {in.f32(), in.f32()};
        v.lightmapCoord = {in.f32(), in.f32()};
        readVec3(in, v.normal);
        for (auto& c : v.colour) c = in.u8();
    });
    readRecords(lumps[kMeshVertices], 4, f.meshVertices, [](RecordReader& in, int32_t& i) { i = in.i32(); });
    readRecords(lumps[kEffects], 72, f.effects, [](RecordReader& in, BspEffect& e) {
        e.name = in.text(64);
        e.brush = in.i32();
        e.visibleSide = in.i32();
    });
    readRecords(lumps[kFaces], 104, f.faces, [](RecordReader& in, BspFace& face) {
        // The list follows the order of the twelve integers in the record, not that of the
        // struct's members.
        for (int32_t* field : {&face.texture, &face.effect, &face.type, &face.firstVertex, &face.vertexCount,
                               &face.firstMeshVertex, &face.meshVertexCount, &face.lightmap, &face.lightmapStart[0],
                               &face.lightmapStart[1], &face.lightmapSize[0], &face.lightmapSize[1]})
            *field = in.i32();
        readVec3(in, face.lightmapOrigin);
        readVec3(in, face.lightmapVectors[0]);
        readVec3(in, face.lightmapVectors[1]);
        readVec3(in, face.normal);
        face.patchSize = {in.i32(), in.i32()};
    });
    // Must be filled before the loop below, which compares against lightmapCount().
    f.lightmaps.assign(lumps[kLightmaps].begin(), lumps[kLightmaps].end());
    // Levels whose lightmaps were kept outside the file (an empty lump) still name them in their
    // faces; such a face is one without a lightmap.
    for (BspFace& face : f.faces)
        if (face.lightmap >= 0 && uint64_t(face.lightmap) >= f.lightmapCount()) face.lightmap = -1;
    readRecords(lumps[kLightVolumes], 8, f.lightVolumes, [](RecordReader& in, BspLightVolume& v) {
        for (auto& c : v.ambient) c = in.u8();
        for (auto& c : v.directional) c = in.u8();
        v.direction = {in.u8(), in.u8()};
    });

    if (auto vis = lumps[kVisibility]; !vis.empty()) {
        RecordReader in(vis);
        int32_t count = in.i32(), bytesPerRow = in.i32();
        // Each row needs one bit per cluster: 20 clusters need at least 3 bytes. The products are
        // 64-bit so that large counts cannot wrap past the size test.
        if (vis.size() < 8 || count < 0 || bytesPerRow < 0 || uint64_t(count) > uint64_t(bytesPerRow) * 8 ||
            uint64_t(count) * uint64_t(bytesPerRow) > vis.size() - 8)
            return std::nullopt;
        f.visibility.clusterCount = count;
        f.visibility.bytesPerRow = bytesPerRow;
        // The rows start after the two counts, 8 bytes in; bytes beyond the last row are ignored.
        f.visibility.rows.assign(vis.begin() + 8, vis.begin() + 8 + ptrdiff_t(count) * bytesPerRow);
    }

    if (!checkReferences(f)) return std::nullopt;
    return f;
}

}  // namespace vexil::engine3d
