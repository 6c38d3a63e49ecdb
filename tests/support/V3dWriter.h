// Writing native model files by code, for tests, fuzz seeds and benchmarks: a chunk writer for
// files of any shape (unknown chunks, odd lengths, hostile values), and writeV3d, which writes
// what a V3dFile holds so that reading the bytes gives the same V3dFile back.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "engine3d/loaders/V3dFile.h"

namespace vexil::test {

class V3dWriter {
public:
    // Opens a chunk; its length is filled in by end().
    V3dWriter& begin(std::string_view tag) {
        for (size_t i = 0; i < 4; ++i) bytes.push_back(uint8_t(i < tag.size() ? tag[i] : ' '));
        open_.push_back(bytes.size());
        putInt(0);
        return *this;
    }
    V3dWriter& end() {
        const size_t at = open_.back();
        open_.pop_back();
        patch(at, uint32_t(bytes.size() - at - 4));
        return *this;
    }
    V3dWriter& putInt(int32_t value) {
        for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(uint32_t(value) >> (8 * i)));
        return *this;
    }
    V3dWriter& putFloat(float value) { return putInt(std::bit_cast<int32_t>(value)); }
    V3dWriter& putFloats(std::initializer_list<float> values) {
        for (float value : values) putFloat(value);
        return *this;
    }
    template <size_t N>
    V3dWriter& putFloats(const std::array<float, N>& values) {
        for (float value : values) putFloat(value);
        return *this;
    }
    V3dWriter& putText(std::string_view text) {
        bytes.insert(bytes.end(), text.begin(), text.end());
        bytes.push_back(0);
        return *this;
    }
    // Overwrites the 32-bit value at byte `at` (to forge lengths).
    void patch(size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = uint8_t(value >> (8 * i));
    }

    // Node fields: name, position, scale, rotation (w, x, y, z).
    V3dWriter& nodeFields(std::string_view name, std::array<float, 3> position = {},
                          std::array<float, 3> scale = {1, 1, 1}, std::array<float, 4> rotation = {1, 0, 0, 0}) {
        return putText(name).putFloats(position).putFloats(scale).putFloats(rotation);
    }

    std::vector<uint8_t> bytes;

private:
    std::vector<size_t> open_;
};

namespace detail {

using namespace engine3d::loaders;

inline void writeMesh(V3dWriter& out, const V3dMesh& mesh) {
    out.begin("MESH").putInt(mesh.brush);
    out.begin("VRTS").putInt(mesh.hasNormals ? 3 : 2).putInt(2).putInt(2);
    for (const V3dVertex& v : mesh.vertices) {
        out.putFloats(v.position);
        if (mesh.hasNormals) out.putFloats(v.normal);
        out.putFloats(v.color).putFloat(1);
        out.putFloats(v.texCoords[0]).putFloats(v.texCoords[1]);
    }
    out.end();
    for (const V3dTriangles& set : mesh.triangleSets) {
        out.begin("TRIS").putInt(set.brush);
        for (const auto& triangle : set.indices) {
            for (uint32_t index : triangle) out.putInt(int32_t(index));
        }
        out.end();
    }
    out.end();
}

inline void writeNode(V3dWriter& out, const V3dFile& file, int32_t index) {
    const V3dNode& node = file.nodes[size_t(index)];
    out.begin("NODE").nodeFields(node.name, node.position, node.scale, node.rotation);
    if (node.mesh) writeMesh(out, *node.mesh);
    if (node.bone) {
        // The weights of the mesh this node animates: 1 for each vertex bound to it.
        out.begin("BONE");
        for (const V3dNode& owner : file.nodes) {
            if (!owner.mesh) continue;
            for (size_t b = 0; b < owner.mesh->bones.size(); ++b) {
                if (owner.mesh->bones[b] != index) continue;
                for (size_t v = 0; v < owner.mesh->vertices.size(); ++v) {
                    if (owner.mesh->vertices[v].bone == int32_t(b + 1)) out.putInt(int32_t(v)).putFloat(1);
                }
            }
        }
        out.end();
    }
    // One KEYS chunk per run of keys with the same channels.
    for (size_t k = 0; k < node.keys.size();) {
        const uint32_t channels = node.keys[k].channels;
        out.begin("KEYS").putInt(int32_t(channels));
        for (; k < node.keys.size() && node.keys[k].channels == channels; ++k) {
            const V3dKey& key = node.keys[k];
            out.putInt(key.frame);
            if (channels & V3dKey::kPosition) out.putFloats(key.position);
            if (channels & V3dKey::kScale) out.putFloats(key.scale);
            if (channels & V3dKey::kRotation) out.putFloats(key.rotation);
        }
        out.end();
    }
    if (node.frames != 0) out.begin("ANIM").putInt(0).putInt(node.frames).putFloat(30).end();
    for (int32_t child : node.children) writeNode(out, file, child);
    out.end();
}

}  // namespace detail

// The bytes of `file`: vertices with colours and two coordinate pairs, normals when the mesh
// has them; bones weighted 1 on the vertices bound to them (each bone must be read after its
// mesh, as a descendant of the mesh's node).
inline std::vector<uint8_t> writeV3d(const engine3d::loaders::V3dFile& file) {
    using namespace engine3d::loaders;
    V3dWriter out;
    out.begin("VX3D").putInt(file.version);
    if (!file.textures.empty()) {
        out.begin("TEXS");
        for (const V3dTexture& t : file.textures) {
            out.putText(t.file).putInt(t.flags).putInt(t.blend);
            out.putFloats({t.positionU, t.positionV, t.scaleU, t.scaleV, t.rotation});
        }
        out.end();
    }
    if (!file.brushes.empty()) {
        int32_t layers = 0;
        for (const V3dBrush& b : file.brushes) {
            for (int32_t i = 0; i < kV3dBrushTextures; ++i) {
                if (b.textures[size_t(i)] >= 0) layers = std::max(layers, i + 1);
            }
        }
        out.begin("BRUS").putInt(layers);
        for (const V3dBrush& b : file.brushes) {
            out.putText(b.name).putFloats({b.red, b.green, b.blue, b.alpha, b.shininess}).putInt(b.blend).putInt(b.fx);
            for (int32_t i = 0; i < layers; ++i) out.putInt(b.textures[size_t(i)]);
        }
        out.end();
    }
    if (!file.nodes.empty()) detail::writeNode(out, file, 0);
    out.end();
    return std::move(out.bytes);
}

}  // namespace vexil::test
