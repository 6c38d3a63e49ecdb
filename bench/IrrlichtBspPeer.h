// The Irrlicht peer of the level benchmark (built where Debian's libirrlicht-dev is found).
#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/BspFlyPath.h"

namespace vexil::bench {

// Loads the level file with Irrlicht's scene manager (its null driver, no window) once per
// iteration, dropping the mesh and the textures it made afterwards.
void irrlichtLoadLevel(benchmark::State& state, const std::string& path);

// Flies through the level at 640 x 480 on Irrlicht's OpenGL driver: the level's geometry mesh
// in an octree node, textures from the archive `textures`, one stop of the path per frame.
void irrlichtFlyThrough(benchmark::State& state, const std::string& path, const std::string& textures,
                        const std::vector<FlyStop>& stops);

}  // namespace vexil::bench
