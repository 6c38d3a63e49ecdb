// The Irrlicht peer of the level benchmark (built where Debian's libirrlicht-dev is found).
#pragma once

#include <benchmark/benchmark.h>

#include <string>

namespace vexil::bench {

// Loads the level file with Irrlicht's scene manager (its null driver, no window) once per
// iteration, dropping the mesh and the textures it made afterwards.
void irrlichtLoadLevel(benchmark::State& state, const std::string& path);

}  // namespace vexil::bench
