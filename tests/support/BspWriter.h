// Writes a Quake III level file (IBSP 46) from the reader's struct, for tests and fuzz seeds:
// the header, then the 17 lumps in order. An empty lump gets offset and length 0.
#pragma once

#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine3d/loaders/BspReader.h"

namespace vexil::test {

// Turns a level struct into the bytes of a file, least significant byte first on every host.
// writeBsp runs one function per lump into a body buffer, noting where each starts and how long it
// is, then puts the header made from those notes in front. The lump functions share the append
// methods of BspBytes. Counts and indices go out as the struct holds them, unchecked. putBspField
// changes a finished file in place.
class BspBytes {
public:
    std::vector<uint8_t> bytes;
    void u8(uint32_t v) { bytes.push_back(uint8_t(v)); }
    void i32(int32_t v) {
        // Low byte first: 0x12345678 goes out as 78 56 34 12. The cast to unsigned keeps the
        // shifts free of sign bits.
        for (int i = 0; i < 4; ++i) u8(uint32_t(v) >> (8 * i));
    }
    // Writes the bit pattern, not a converted number: 1.0f is 0x3F800000 and goes out as 00 00 80
    // 3F.
    void f32(float v) { i32(std::bit_cast<int32_t>(v)); }
    void text(const std::string& s, size_t length) {
        // Fills a field of fixed size: a shorter text is padded with zeros and a longer one is
        // cut. A name that fills the field gets no terminating zero.
        for (size_t i = 0; i < length; ++i) u8(i < s.size() ? uint8_t(s[i]) : 0);
    }
    template <size_t N>
    void f32s(const std::array<float, N>& v) {
        for (float f : v) f32(f);
    }
    template <size_t N>
    void i32s(const std::array<int32_t, N>& v) {
        for (int32_t i : v) i32(i);
    }
};

inline std::vector<uint8_t> writeBsp(const engine3d::BspFile& f) {
    // The position in this list is the lump number in the header, so the order must stay as it is,
    // and a lump without data still needs its entry. The functions hold f by reference and all run
    // before writeBsp returns.
    std::vector<std::function<void(BspBytes&)>> lumps = {
        [&](BspBytes& o) { o.text(f.entities, f.entities.size()); },
        [&](BspBytes& o) {
            // The commas make the three writes one loop body, run from left to right: 64 + 4 + 4 =
            // 72 bytes per texture.
            for (const auto& t : f.textures) o.text(t.name, 64), o.i32(t.surfaceFlags), o.i32(t.contentsFlags);
        },
        [&](BspBytes& o) {
            for (const auto& p : f.planes) o.f32s(p.normal), o.f32(p.distance);
        },
        [&](BspBytes& o) {
            for (const auto& n : f.nodes) o.i32(n.plane), o.i32s(n.children), o.i32s(n.mins), o.i32s(n.maxs);
        },
        [&](BspBytes& o) {
            for (const auto& l : f.leaves) {
                o.i32(l.cluster), o.i32(l.area), o.i32s(l.mins), o.i32s(l.maxs);
                o.i32(l.firstLeafFace), o.i32(l.leafFaceCount), o.i32(l.firstLeafBrush), o.i32(l.leafBrushCount);
            }
        },
        [&](BspBytes& o) {
            for (int32_t i : f.leafFaces) o.i32(i);
        },
        [&](BspBytes& o) {
            for (int32_t i : f.leafBrushes) o.i32(i);
        },
        [&](BspBytes& o) {
            for (const auto& m : f.models)
                o.f32s(m.mins), o.f32s(m.maxs), o.i32(m.firstFace), o.i32(m.faceCount), o.i32(m.firstBrush),
                    o.i32(m.brushCount);
        },
        [&](BspBytes& o) {
            for (const auto& b : f.brushes) o.i32(b.firstSide), o.i32(b.sideCount), o.i32(b.texture);
        },
        [&](BspBytes& o) {
            for (const auto& s : f.brushSides) o.i32(s.plane), o.i32(s.texture);
        },
        [&](BspBytes& o) {
            for (const auto& v : f.vertices) {
                // Ten floats and four colour bytes make 44 bytes per vertex.
                o.f32s(v.position), o.f32s(v.texCoord), o.f32s(v.lightmapCoord), o.f32s(v.normal);
                for (uint8_t c : v.colour) o.u8(c);
            }
        },
        [&](BspBytes& o) {
            for (int32_t i : f.meshVertices) o.i32(i);
        },
        [&](BspBytes& o) {
            for (const auto& e : f.effects) o.text(e.name, 64), o.i32(e.brush), o.i32(e.visibleSide);
        },
        [&](BspBytes& o) {
            for (const auto& x : f.faces) {
                // The order of these fields is the record's layout in the file: 26 values of four
                // bytes, 104 bytes per face.
                o.i32(x.texture), o.i32(x.effect), o.i32(x.type), o.i32(x.firstVertex), o.i32(x.vertexCount);
                o.i32(x.firstMeshVertex), o.i32(x.meshVertexCount), o.i32(x.lightmap), o.i32s(x.lightmapStart);
                o.i32s(x.lightmapSize), o.f32s(x.lightmapOrigin), o.f32s(x.lightmapVectors[0]);
                o.f32s(x.lightmapVectors[1]), o.f32s(x.normal), o.i32s(x.patchSize);
            }
        },
        [&](BspBytes& o) {
            for (uint8_t b : f.lightmaps) o.u8(b);
        },
        [&](BspBytes& o) {
            for (const auto& v : f.lightVolumes) {
                for (uint8_t b : v.ambient) o.u8(b);
                for (uint8_t b : v.directional) o.u8(b);
                o.u8(v.direction[0]), o.u8(v.direction[1]);
            }
        },
        [&](BspBytes& o) {
            // Without this return, a level with no visibility data would still write its two zero
            // counts, and the lump would have length 8 instead of 0.
            if (f.visibility.clusterCount == 0 && f.visibility.rows.empty()) return;
            o.i32(f.visibility.clusterCount), o.i32(f.visibility.bytesPerRow);
            for (uint8_t b : f.visibility.rows) o.u8(b);
        },
    };
    BspBytes body;
    std::vector<std::pair<int32_t, int32_t>> entries;
    for (auto& write : lumps) {
        size_t start = body.bytes.size();
        write(body);
        int32_t length = int32_t(body.bytes.size() - start);
        // Offsets count from the start of the file, so the header size is added to the position in
        // the body. With a header of 144 bytes and 29 bytes of entities, the textures start at
        // 173; lumps follow one another without padding.
        entries.push_back({length ? int32_t(engine3d::kBspHeaderSize + start) : 0, length});
    }
    BspBytes out;
    out.text("IBSP", 4);
    out.i32(46);
    // The 4-byte tag, the version and 17 pairs of ints take 4 + 4 + 17 * 8 = 144 bytes.
    // kBspHeaderSize must equal that, or every offset points to the wrong place.
    for (auto [offset, length] : entries) out.i32(offset), out.i32(length);
    out.bytes.insert(out.bytes.end(), body.bytes.begin(), body.bytes.end());
    return out.bytes;
}

// Lump n's entry in the header: offset at 8 + 8n, length at 12 + 8n.
inline void putBspField(std::vector<uint8_t>& file, size_t at, int32_t value) {
    // Overwrites four bytes and never grows the file, so at + 3 must lie inside it.
    for (int i = 0; i < 4; ++i) file[at + size_t(i)] = uint8_t(uint32_t(value) >> (8 * i));
}

}  // namespace vexil::test
