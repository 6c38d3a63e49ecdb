/*
 * Parses an MD2 file in two stages: the header is read and each table's extent is checked against
 * the file, then the records are decoded in order. Because the extents are settled first, the
 * record loops need no size tests of their own. Values used later as indices are checked as they
 * are decoded, and a bad one rejects the whole file.
 */
#include "engine3d/loaders/Md2Reader.h"

#include "engine3d/loaders/RecordReader.h"
#include "host/LittleEndian.h"

namespace vexil::engine3d {

namespace {

constexpr size_t kTexCoordSize = 4, kTriangleSize = 12, kFrameHeaderSize = 40, kFrameVertexSize = 4, kSkinNameSize = 64;

struct Header {
    int32_t skinWidth, skinHeight, frameSize, skinCount, vertexCount, texCoordCount, triangleCount, glCommandCount,
        frameCount, skinsOffset, texCoordsOffset, trianglesOffset, framesOffset;
};

// The table of `count` records of `size` bytes at `offset`, if the file holds all of it.
std::optional<std::span<const uint8_t>> table(std::span<const uint8_t> file, int32_t offset, int32_t count,
                                              uint64_t size) {
    // Tested before the casts below, which would turn a negative number into a huge unsigned one.
    if (offset < 0 || count < 0) return std::nullopt;
    uint64_t length = uint64_t(count) * size;
    if (!fitsIn(file, uint64_t(offset), length)) return std::nullopt;
    return file.subspan(size_t(offset), size_t(length));
}

}  // namespace

std::optional<Md2File> readMd2(std::span<const uint8_t> file) {
    if (file.size() < kMd2HeaderSize) return std::nullopt;
    // The signature, the version and the 13 fields take 4 + 4 + 52 = 60 bytes; the last 8 of the
    // header are not read.
    RecordReader in(file.first(kMd2HeaderSize));
    if (in.text(4) != "IDP2" || in.i32() != 8) return std::nullopt;
    Header h{};
    // The list follows the order of the fields in the file, so its entries can't be rearranged.
    for (int32_t* field :
         {&h.skinWidth, &h.skinHeight, &h.frameSize, &h.skinCount, &h.vertexCount, &h.texCoordCount, &h.triangleCount,
          &h.glCommandCount, &h.frameCount, &h.skinsOffset, &h.texCoordsOffset, &h.trianglesOffset, &h.framesOffset})
        *field = in.i32();
    // buildMd2Mesh divides by the skin size, so zero must not pass, and the vertex count is cast
    // to unsigned for the frame size below.
    if (h.skinWidth <= 0 || h.skinHeight <= 0 || h.vertexCount < 0) return std::nullopt;

    auto texCoords = table(file, h.texCoordsOffset, h.texCoordCount, kTexCoordSize);
    auto triangles = table(file, h.trianglesOffset, h.triangleCount, kTriangleSize);
    // A frame's size depends on the vertex count: 100 vertices make 40 + 4 * 100 = 440 bytes.
    auto frames =
        table(file, h.framesOffset, h.frameCount, kFrameHeaderSize + kFrameVertexSize * uint64_t(h.vertexCount));
    if (!texCoords || !triangles || !frames) return std::nullopt;

    Md2File out;
    out.skinWidth = h.skinWidth;
    out.skinHeight = h.skinHeight;
    out.vertexCount = h.vertexCount;

    // Skin names are advisory: a table outside the file leaves the list empty.
    if (auto skins = table(file, h.skinsOffset, h.skinCount, kSkinNameSize)) {
        RecordReader names(*skins);
        // text() moves on by the full 64 bytes even when a name ends early, which keeps the next
        // name aligned.
        for (int32_t i = 0; i < h.skinCount; ++i) out.skins.push_back(names.text(kSkinNameSize));
    }

    RecordReader st(*texCoords);
    out.texCoords.resize(size_t(h.texCoordCount));
    // Braced initialisers are evaluated left to right, so s is read before t.
    for (auto& tc : out.texCoords) tc = {st.i16(), st.i16()};

    RecordReader tri(*triangles);
    out.triangles.resize(size_t(h.triangleCount));
    for (auto& t : out.triangles) {
        for (auto& v : t.vertex) v = tri.u16();
        for (auto& c : t.texCoord) c = tri.u16();
        // With 100 vertices the valid indices are 0 to 99. buildMd2Mesh uses both kinds of index
        // without testing them again.
        for (int corner = 0; corner < 3; ++corner)
            if (t.vertex[corner] >= h.vertexCount || t.texCoord[corner] >= h.texCoordCount) return std::nullopt;
    }

    RecordReader fr(*frames);
    out.frames.resize(size_t(h.frameCount));
    for (auto& frame : out.frames) {
        for (auto& s : frame.scale) s = fr.f32();
        for (auto& t : frame.translate) t = fr.f32();
        // Completes the 40-byte frame header: 12 of scale, 12 of translate and 16 of name.
        frame.name = fr.text(16);
        frame.vertices.resize(size_t(h.vertexCount));
        for (auto& v : frame.vertices) {
            for (auto& p : v.position) p = fr.u8();
            v.normal = fr.u8();
            if (v.normal >= kMd2NormalCount) return std::nullopt;
        }
    }
    return out;
}

}  // namespace vexil::engine3d
