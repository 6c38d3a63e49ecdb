/*
 * Generates unit shapes by appending vertices and then triangles that index them to new surfaces
 * of the body. Round shapes walk the divisions about the y axis and repeat the first column at the
 * end, so that texture coordinates can run from 0 to 1 without wrapping. Triangles are wound so
 * that (v1 - v0) x (v2 - v0) points out of the shape, the order smoothNormals relies on. The index
 * arithmetic depends on the order in which the vertices are added.
 */
#include "engine3d/mesh/Primitives.h"

#include <cmath>
#include <numbers>

namespace vexil::engine3d {
namespace {

using graphics::texture::Brush;

Vertex vertex(const Vector& position, const Vector& normal, float u, float v) {
    Vertex made;
    made.position = position;
    made.normal = normal;
    made.coords[0] = made.coords[1] = {u, v};
    return made;
}

// Indices are narrowed to 16 bits. The largest shape, a sphere of 100 segments, has 2 * 200 + 99 *
// 201 = 20299 vertices, which fits.
void triangle(Surface& surface, int a, int b, int c) { surface.addTriangle({{uint16_t(a), uint16_t(b), uint16_t(c)}}); }

// The angle of division i of n round the y axis, and the point of radius 1 there: the z axis
// turned by that yaw.
float divisionAngle(int i, int n) { return float(double(i % n) * 2 * std::numbers::pi / n); }
Vector around(float angle, float y) { return {-std::sin(angle), y, std::cos(angle)}; }

// A cap vertex: texture coordinates map x and z from -1..1 to 0..1.
Vertex capVertex(const Vector& position, const Vector& normal) {
    return vertex(position, normal, (position.x + 1) / 2, (position.z + 1) / 2);
}

}  // namespace

void buildCube(MeshBody& body) {
    struct Face {
        Vector normal;
        Vector corners[4];
    };
    static const Face kFaces[] = {
        {{0, 0, -1}, {{-1, 1, -1}, {1, 1, -1}, {1, -1, -1}, {-1, -1, -1}}},
        {{1, 0, 0}, {{1, 1, -1}, {1, 1, 1}, {1, -1, 1}, {1, -1, -1}}},
        {{0, 0, 1}, {{1, 1, 1}, {-1, 1, 1}, {-1, -1, 1}, {1, -1, 1}}},
        {{-1, 0, 0}, {{-1, 1, 1}, {-1, 1, -1}, {-1, -1, -1}, {-1, -1, 1}}},
        {{0, 1, 0}, {{-1, 1, 1}, {1, 1, 1}, {1, 1, -1}, {-1, 1, -1}}},
        {{0, -1, 0}, {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}}},
    };
    static const TexCoord kCornerCoords[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    Surface& surface = body.createSurface(Brush());
    surface.reserve(24, 12);
    for (int face = 0; face < 6; ++face) {
        for (int corner = 0; corner < 4; ++corner) {
            const TexCoord uv = kCornerCoords[corner];
            surface.addVertex(vertex(kFaces[face].corners[corner], kFaces[face].normal, uv.u, uv.v));
        }
        // Faces share no vertices, since each needs its own normal. Face 1 starts at 4 and is
        // split into 4, 5, 6 and 4, 6, 7.
        const int c0 = 4 * face;
        triangle(surface, c0, c0 + 1, c0 + 2);
        triangle(surface, c0, c0 + 2, c0 + 3);
    }
}

void buildSphere(MeshBody& body, int segments) {
    const int s = segments, n = 2 * segments;
    Surface& surface = body.createSurface(Brush());
    surface.reserve(size_t(2 * n + (s - 1) * (n + 1)), size_t(2 * n * (s - 1)));
    // The pole is repeated once per division, so that each triangle there has a tip with u midway
    // between its two lower corners: 0.125, 0.375 and so on for 4 divisions.
    for (int i = 0; i < n; ++i) surface.addVertex(vertex({0, 1, 0}, {0, 1, 0}, (float(i) + 0.5f) / float(n), 0));
    for (int r = 1; r < s; ++r) {
        // Rings run from the top down. With 4 segments, ring 1 has a = -45 degrees, so y = -sinA
        // is about 0.707 and v is 0.25.
        const double a = r * std::numbers::pi / s - std::numbers::pi / 2;
        const auto cosA = float(std::cos(a)), sinA = float(std::sin(a));
        for (int i = 0; i <= n; ++i) {
            // At i = n the angle wraps to that of i = 0, so the seam's two columns have exactly
            // equal positions and differ only in u.
            const float phi = divisionAngle(i, n);
            const Vector p{-std::sin(phi) * cosA, -sinA, std::cos(phi) * cosA};
            surface.addVertex(vertex(p, p, float(i) / float(n), float(r) / float(s)));
        }
    }
    for (int i = 0; i < n; ++i) surface.addVertex(vertex({0, -1, 0}, {0, -1, 0}, (float(i) + 0.5f) / float(n), 1));

    // Skips the n top pole vertices, then whole rings of n + 1. With s = 4 and n = 8, ring 1
    // starts at 8 and ring 2 at 17; ring(s, 0) is 35, just past the last ring, where the bottom
    // pole vertices begin.
    auto ring = [&](int r, int i) { return n + (r - 1) * (n + 1) + i; };
    const int bottom = ring(s, 0);
    for (int i = 0; i < n; ++i) triangle(surface, i, ring(1, i + 1), ring(1, i));
    // Does nothing for 2 segments, where the single ring is joined directly to both poles.
    for (int r = 1; r < s - 1; ++r) {
        for (int i = 0; i < n; ++i) {
            triangle(surface, ring(r, i), ring(r, i + 1), ring(r + 1, i + 1));
            triangle(surface, ring(r, i), ring(r + 1, i + 1), ring(r + 1, i));
        }
    }
    for (int i = 0; i < n; ++i) triangle(surface, ring(s - 1, i), ring(s - 1, i + 1), bottom + i);
}

void buildCylinder(MeshBody& body, int segments, bool solid) {
    const int n = segments;
    Surface& side = body.createSurface(Brush());
    side.reserve(size_t(2 * (n + 1)), size_t(2 * n));
    for (int i = 0; i <= n; ++i) {
        const float phi = divisionAngle(i, n), u = float(i) / float(n);
        const Vector normal = around(phi, 0);
        side.addVertex(vertex(around(phi, 1), normal, u, 0));
        side.addVertex(vertex(around(phi, -1), normal, u, 1));
    }
    for (int i = 0; i < n; ++i) {
        // Even indices are on the top rim and odd ones on the bottom, so division 0 gives 0, 2, 3
        // and 0, 3, 1.
        triangle(side, 2 * i, 2 * i + 2, 2 * i + 3);
        triangle(side, 2 * i, 2 * i + 3, 2 * i + 1);
    }
    if (!solid) return;
    // A surface of their own keeps the rim sharp, because updateNormals smooths only within a
    // surface.
    Surface& caps = body.createSurface(side.brush());
    caps.reserve(size_t(2 * n), size_t(2 * (n - 2)));
    for (int i = 0; i < n; ++i) {
        const float phi = divisionAngle(i, n);
        caps.addVertex(capVertex(around(phi, 1), {0, 1, 0}));
        caps.addVertex(capVertex(around(phi, -1), {0, -1, 0}));
    }
    // Two fans, round vertex 0 on top and vertex 1 below, in opposite orders so that both face
    // outwards. With 3 segments they are 0, 4, 2 and 1, 3, 5.
    for (int i = 2; i < n; ++i) {
        triangle(caps, 0, 2 * i, 2 * i - 2);
        triangle(caps, 1, 2 * i - 1, 2 * i + 1);
    }
}

void buildCone(MeshBody& body, int segments, bool solid) {
    const int n = segments;
    Surface& side = body.createSurface(Brush());
    side.reserve(size_t(2 * n + 1), size_t(n));
    for (int i = 0; i < n; ++i) side.addVertex(vertex({0, 1, 0}, {0, 1, 0}, (float(i) + 0.5f) / float(n), 0));
    for (int i = 0; i <= n; ++i) {
        const float phi = divisionAngle(i, n);
        side.addVertex(vertex(around(phi, -1), around(phi, 0), float(i) / float(n), 1));
    }
    // The n tip vertices come first and the rim starts at n: with 3 segments, division 0 is 0, 4,
    // 3.
    for (int i = 0; i < n; ++i) triangle(side, i, n + i + 1, n + i);
    if (!solid) return;
    Surface& base = body.createSurface(side.brush());
    base.reserve(size_t(n), size_t(n - 2));
    for (int i = 0; i < n; ++i) {
        const float phi = divisionAngle(i, n);
        base.addVertex(capVertex(around(phi, -1), around(phi, 0)));
    }
    // A fan round the first rim vertex, wound to face down; n corners need n - 2 triangles.
    for (int i = 2; i < n; ++i) triangle(base, 0, i - 1, i);
}

}  // namespace vexil::engine3d
