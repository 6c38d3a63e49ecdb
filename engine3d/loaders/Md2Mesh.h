// The shared data of an MD2 model on the engine's axes: one model vertex per distinct pair of
// file vertex and texture coordinate the triangles use, the triangles over them, each frame's
// packed vertices per model vertex, and the bounds of every frame. The file's axes (x, y, z)
// become the engine's (y, z, x), for positions, scale, translate and normals alike.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine3d/geom/Box.h"
#include "engine3d/geom/Vector.h"
#include "engine3d/loaders/Md2Reader.h"

namespace vexil::engine3d {

struct Md2Mesh {
    struct Frame {
        Vector scale, translate;
        std::vector<Md2PackedVertex> vertices;  // one per model vertex, position bytes on the engine's axes
    };

    std::vector<std::array<float, 2>> texCoords;     // per model vertex: s / skin width, t / skin height
    std::vector<std::array<uint16_t, 3>> triangles;  // file corners in the order (0, 2, 1)
    std::vector<Frame> frames;
    Box box;  // every model vertex in every frame

    size_t vertexCount() const { return texCoords.size(); }
    int frameCount() const { return int(frames.size()); }
};

// Nothing when the triangles use more model vertices than 16-bit indices reach.
std::optional<Md2Mesh> buildMd2Mesh(const Md2File& file);

// A model vertex's position in a frame.
inline Vector md2Position(const Md2Mesh::Frame& frame, size_t vertex) {
    const auto& p = frame.vertices[vertex].position;
    return Vector(p[0], p[1], p[2]) * frame.scale + frame.translate;
}

// The table normal of a packed vertex, on the engine's axes.
const Vector& md2Normal(uint8_t index);

// Every model vertex blended from frame a to frame b by `blend` (0 gives a), normals too
// (not renormalised). Frame numbers outside the file read its nearest frame.
void md2Pose(const Md2Mesh& mesh, int frameA, int frameB, float blend, std::span<Vector> positions,
             std::span<Vector> normals);

}  // namespace vexil::engine3d
