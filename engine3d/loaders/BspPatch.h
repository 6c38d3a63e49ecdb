// Tessellation of a level's curved patches: a grid of quadratic Bezier control points, in
// spans of three, subdivided by de Casteljau halving.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine3d/loaders/BspReader.h"

namespace vexil::engine3d {

struct BspPatchGrid {
    int columns = 0, rows = 0;
    std::vector<BspVertex> vertices;                 // row by row
    std::vector<std::array<uint32_t, 3>> triangles;  // two per grid cell, over `vertices`
};

// The midpoint of two vertices: positions, both coordinate pairs and normals averaged (normals
// not renormalised), colour bytes as (a + b + 1) / 2.
BspVertex bspMidpoint(const BspVertex& a, const BspVertex& b);

// The patch of width x height control points (odd, at least 3, row by row) at level L: a grid of
// (width - 1) * 2^L + 1 columns and (height - 1) * 2^L + 1 rows sampling each span's curve at
// t = k / 2^(L + 1), rows of control points first, then every column. Level 0 only moves each
// span's middle control point onto its curve (the collision grid).
BspPatchGrid tessellatePatch(std::span<const BspVertex> controls, int width, int height, int level);

// The grid's vertex count, without building it.
inline uint64_t patchGridSize(int width, int height, int level) {
    return (uint64_t(width - 1) * (1u << level) + 1) * (uint64_t(height - 1) * (1u << level) + 1);
}

}  // namespace vexil::engine3d
