// The window the Irrlicht peers draw into (built where Debian's libirrlicht-dev is found).
#pragma once

#include <benchmark/benchmark.h>

namespace irr {
class IrrlichtDevice;
}

namespace vexil::bench {

// A 640 x 480 OpenGL device without vertical sync; null (and the benchmark skipped) when none,
// as without an X server.
irr::IrrlichtDevice* openIrrlichtWindow(benchmark::State& state);

}  // namespace vexil::bench
