// The cube scene of the render benchmark, shared by our render pass and the Irrlicht peer: a
// 10 x 10 x 10 block of unit cubes (2 x 2 x 2) in front of a camera at the origin looking
// along +z, eight point lights among them, and the HUD line drawn after each render.
#pragma once

#include <array>
#include <vector>

namespace vexil::bench {

struct CubeCell {
    float x, y, z;
    float red, green, blue;
};
struct LampCell {
    float x, y, z, range;
};

inline std::vector<CubeCell> cubeBlock() {
    std::vector<CubeCell> cells;
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j)
            for (int k = 0; k < 10; ++k)
                cells.push_back({float(i) * 4 - 18, float(j) * 3 - 13.5f, float(k) * 4 + 25, 0.4f + 0.06f * float(i),
                                 0.4f + 0.06f * float(j), 0.4f + 0.06f * float(k)});
    return cells;
}

inline std::array<LampCell, 8> lamps() {
    std::array<LampCell, 8> cells;
    for (int n = 0; n < 8; ++n)
        cells[size_t(n)] = {float(n & 1) * 24 - 12, float(n >> 1 & 1) * 18 - 9, float(n >> 2) * 20 + 30, 30};
    return cells;
}

inline constexpr const char* kHudLine = "Score 001250  Lives 3  Level 07  Ammo 42";

}  // namespace vexil::bench
