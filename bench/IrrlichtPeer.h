// The Irrlicht peer of the scene benchmark (built where Debian's libirrlicht-dev is found).
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace vexil::bench {

struct PeerVertex {
    float x, y, z, nx, ny, nz;
    uint32_t color;  // ARGB
    float u, v;
};

// Draws the triangles into a 640 x 480 window for every iteration and reports triangles_per_s;
// skips when Irrlicht makes no OpenGL device (it needs an X server).
void irrlichtLitTexturedFoggedMesh(benchmark::State& state, const std::vector<PeerVertex>& vertices,
                                   const std::vector<uint16_t>& indices);

// The cube scene of CubeScene.h through Irrlicht's scene manager (a cube node per cube, eight
// point lights, linear fog) at 640 x 480, with its built-in font drawing the HUD line after each
// frame when `withHud`; reports fps.
void irrlicht1000Cubes(benchmark::State& state, bool withHud);

}  // namespace vexil::bench
