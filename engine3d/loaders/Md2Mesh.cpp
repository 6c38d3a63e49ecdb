/*
 * Turns a parsed MD2 file into a mesh ready for indexed drawing, then poses it. buildMd2Mesh first
 * numbers the distinct vertex and texture coordinate pairs while it rewrites the triangles, then
 * lays out every frame in that numbering. md2Pose later decodes two frames and blends them into
 * the caller's spans. The build relies on the reader having checked all indices.
 */
#include "engine3d/loaders/Md2Mesh.h"

#include <algorithm>
#include <unordered_map>

#include "engine3d/loaders/Md2Normals.h"

namespace vexil::engine3d {

namespace {

Vector engineAxes(const std::array<float, 3>& file) { return {file[1], file[2], file[0]}; }

const std::array<Vector, kMd2NormalCount>& engineNormals() {
    // Converted once, on the first call, and shared by all meshes.
    static const auto table = [] {
        std::array<Vector, kMd2NormalCount> out;
        for (int i = 0; i < kMd2NormalCount; ++i) out[i] = engineAxes(kMd2Normals[i]);
        return out;
    }();
    return table;
}

Vector lerp(const Vector& a, const Vector& b, float t) { return a + (b - a) * t; }

}  // namespace

const Vector& md2Normal(uint8_t index) { return engineNormals()[std::min<int>(index, kMd2NormalCount - 1)]; }

std::optional<Md2Mesh> buildMd2Mesh(const Md2File& file) {
    constexpr size_t kMaxVertices = 65536;
    Md2Mesh mesh;
    std::vector<uint16_t> fileVertexOf;  // per model vertex
    std::unordered_map<uint32_t, uint16_t> modelVertexOf;
    mesh.triangles.reserve(file.triangles.size());
    for (const auto& t : file.triangles) {
        std::array<uint16_t, 3> corners{};
        for (int c = 0; c < 3; ++c) {
            // A file vertex used with two texture coordinates becomes two model vertices. Vertex 3
            // with coordinate 5 has the key 3 * 65536 + 5 = 196613.
            uint32_t pair = uint32_t(t.vertex[c]) << 16 | t.texCoord[c];
            auto [it, isNew] = modelVertexOf.try_emplace(pair, uint16_t(fileVertexOf.size()));
            if (isNew) {
                // Number 65535 is the last that fits. The 65537th pair would wrap to 0 in the cast
                // above, so the build stops before using it.
                if (fileVertexOf.size() == kMaxVertices) return std::nullopt;
                fileVertexOf.push_back(t.vertex[c]);
                const auto& st = file.texCoords[t.texCoord[c]];
                mesh.texCoords.push_back({float(st.s) / float(file.skinWidth), float(st.t) / float(file.skinHeight)});
            }
            corners[c] = it->second;
        }
        // The axis change is a cyclic one and keeps handedness, so swapping two corners really
        // reverses the winding.
        mesh.triangles.push_back({corners[0], corners[2], corners[1]});
    }

    mesh.frames.reserve(file.frames.size());
    for (const auto& f : file.frames) {
        Md2Mesh::Frame frame{engineAxes(f.scale), engineAxes(f.translate), {}};
        frame.vertices.reserve(fileVertexOf.size());
        for (uint16_t v : fileVertexOf) {
            const auto& packed = f.vertices[v];
            // The bytes are reordered like scale and translate, so each byte still meets the
            // factor of its own axis.
            frame.vertices.push_back({{packed.position[1], packed.position[2], packed.position[0]}, packed.normal});
            // Runs after the push because md2Position reads the vertex back from the frame.
            mesh.box.grow(md2Position(frame, frame.vertices.size() - 1));
        }
        mesh.frames.push_back(std::move(frame));
    }
    return mesh;
}

void md2Pose(const Md2Mesh& mesh, int frameA, int frameB, float blend, std::span<Vector> positions,
             std::span<Vector> normals) {
    if (mesh.frames.empty()) return;
    int last = mesh.frameCount() - 1;
    const auto& a = mesh.frames[std::clamp(frameA, 0, last)];
    // With 10 frames, number 12 reads frame 9 and -1 reads frame 0.
    const auto& b = mesh.frames[std::clamp(frameB, 0, last)];
    // The shorter span limits the work, and entries past the count are left untouched.
    size_t count = std::min({mesh.vertexCount(), positions.size(), normals.size()});
    for (size_t v = 0; v < count; ++v) {
        positions[v] = lerp(md2Position(a, v), md2Position(b, v), blend);
        normals[v] = lerp(md2Normal(a.vertices[v].normal), md2Normal(b.vertices[v].normal), blend);
    }
}

}  // namespace vexil::engine3d
