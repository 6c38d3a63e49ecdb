// Small helpers of the mesh tests: vectors compared within a tolerance and surfaces built from
// lists of positions.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

#include "engine3d/mesh/MeshBody.h"
#include "tests/support/VectorExpect.h"

namespace vexil::engine3d {

using test::expectNear;

inline Vertex at(const Vector& position) {
    Vertex v;
    v.position = position;
    return v;
}

// Adds one triangle per three positions, each with vertices of its own.
inline Surface& triangleSoup(MeshBody& body, std::initializer_list<Vector> corners,
                             const graphics::texture::Brush& brush = {}) {
    Surface& surface = body.createSurface(brush);
    for (const Vector& p : corners) surface.addVertex(at(p));
    for (size_t t = 0; t + 2 < corners.size(); t += 3) {
        surface.addTriangle({{uint16_t(t), uint16_t(t + 1), uint16_t(t + 2)}});
    }
    return surface;
}

// The triangle's own normal by its winding (not normalised).
inline Vector faceNormal(const Surface& surface, const Triangle& t) {
    const auto v = surface.vertices();
    return (v[t.v[1]].position - v[t.v[0]].position).cross(v[t.v[2]].position - v[t.v[0]].position);
}

}  // namespace vexil::engine3d
