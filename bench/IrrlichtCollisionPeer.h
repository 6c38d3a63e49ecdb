// The Irrlicht peer of the collision benchmark (built where Debian's libirrlicht-dev is found):
// the same terrain in an octree triangle selector on a null-driver device.
#pragma once

#include <benchmark/benchmark.h>

#include "bench/CollisionTerrain.h"

namespace vexil::bench {

// A node of ellipsoid radius 1 with the collision response animator (gravity, sliding) moved
// along the benchmark's circle, one animation step per iteration; per step.
void irrlichtResponseAnimator(benchmark::State& state, const Terrain& terrain);
// getCollisionPoint along the benchmark's vertical rays; per ray.
void irrlichtRayPick(benchmark::State& state, const Terrain& terrain);

}  // namespace vexil::bench
