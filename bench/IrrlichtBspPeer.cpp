// Irrlicht 1.8 loading a Quake III level through its scene manager: reading, patch
// tessellation and lightmap textures. Its own translation unit: Irrlicht's headers meet
// nothing else here.
#include "bench/IrrlichtBspPeer.h"

#include <irrlicht.h>

#include "bench/Figures.h"

namespace vexil::bench {

void irrlichtLoadLevel(benchmark::State& state, const std::string& path) {
    using namespace irr;
    IrrlichtDevice* device = createDevice(video::EDT_NULL);
    if (!device) {
        state.SkipWithError("Irrlicht made no null device");
        return;
    }
    device->getLogger()->setLogLevel(ELL_NONE);
    scene::ISceneManager* scene = device->getSceneManager();
    video::IVideoDriver* video = device->getVideoDriver();
    for (auto _ : state) {
        scene::IAnimatedMesh* mesh = scene->getMesh(path.c_str());
        if (!mesh) {
            state.SkipWithError("Irrlicht could not load the level");
            break;
        }
        state.PauseTiming();
        scene->getMeshCache()->removeMesh(mesh);
        video->removeAllTextures();
        state.ResumeTiming();
    }
    state.counters[kPerItem] = secondsPerItem(1);
    device->drop();
}

}  // namespace vexil::bench
