/*
 * Creates an Irrlicht device for a benchmark and hands its reference to the caller, who must drop
 * it. On failure the benchmark is already marked as skipped, so the caller just returns.
 */
#include "bench/IrrlichtWindow.h"

#include <irrlicht.h>

namespace vexil::bench {

irr::IrrlichtDevice* openIrrlichtWindow(benchmark::State& state) {
    using namespace irr;
    SIrrlichtCreationParameters parameters;
    parameters.DriverType = video::EDT_OPENGL;
    parameters.WindowSize = core::dimension2d<u32>(640, 480);
    parameters.Bits = 32;
    parameters.ZBufferBits = 24;
    parameters.Vsync = false;
    IrrlichtDevice* device = createDeviceEx(parameters);
    if (!device) state.SkipWithError("Irrlicht made no OpenGL device (it needs an X server: run under xvfb-run)");
    return device;
}

}  // namespace vexil::bench
