// The collision benchmark's ground: rolling terrain of 100 x 100 cells over [-50, 50] in x and z,
// two triangles a cell (20,000), facing up; and the paths its movers and picks follow.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace vexil::bench {

struct TerrainPoint {
    float x, y, z;
};

struct Terrain {
    static constexpr int kCells = 100;
    std::vector<TerrainPoint> vertices;  // (kCells + 1)^2, row by row along z
    std::vector<uint16_t> indices;       // clockwise seen from above

    Terrain() {
        for (int row = 0; row <= kCells; ++row)
            for (int column = 0; column <= kCells; ++column) {
                const float x = float(column - kCells / 2), z = float(row - kCells / 2);
                vertices.push_back({x, height(x, z), z});
            }
        auto at = [](int column, int row) { return uint16_t(row * (kCells + 1) + column); };
        for (int row = 0; row < kCells; ++row)
            for (int column = 0; column < kCells; ++column) {
                const uint16_t p00 = at(column, row), p10 = at(column + 1, row);
                const uint16_t p01 = at(column, row + 1), p11 = at(column + 1, row + 1);
                indices.insert(indices.end(), {p01, p11, p10, p01, p10, p00});
            }
    }
    static float height(float x, float z) { return 2 * std::sin(x * 0.3f) * std::cos(z * 0.25f); }
};

// The mover runs round a circle of radius 30 at 0.01 radians a frame, falling 0.5 a frame.
inline TerrainPoint circlePoint(int frame) {
    const float angle = float(frame) * 0.01f;
    return {30 * std::cos(angle), 0, 30 * std::sin(angle)};
}
inline constexpr float kFallPerFrame = 0.5f;

// Vertical picks from 50 above to 50 below, over a 37 x 37 grid of points that repeats.
inline TerrainPoint pickPoint(int n) { return {float(n % 37) * 2.5f - 45, 0, float(n / 37 % 37) * 2.5f - 45}; }

}  // namespace vexil::bench
