// The vertex and triangle records of a surface.
#pragma once

#include <cstdint>

#include "engine3d/geom/Vector.h"

namespace vexil::engine3d {

struct TexCoord {
    float u = 0, v = 0;
};

// Fourteen four-byte fields: position, normal, colour (0..1 by convention, never clamped), two
// texture coordinate sets and the bone a skinning loader binds the vertex to. A new vertex is
// all zeros: black, with a zero normal.
struct Vertex {
    Vector position;
    Vector normal;
    float red = 0, green = 0, blue = 0;
    TexCoord coords[2];
    int32_t bone = 0;
};
static_assert(sizeof(Vertex) == 14 * 4);

// Three indices into the surface's vertices, in winding order; a surface addresses at most
// 65536 vertices.
struct Triangle {
    uint16_t v[3] = {0, 0, 0};

    bool operator==(const Triangle&) const = default;
};

inline constexpr int64_t kMaxVertexIndex = 0xFFFF;

}  // namespace vexil::engine3d
