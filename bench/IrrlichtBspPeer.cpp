// Irrlicht 1.8 loading a Quake III level through its scene manager (reading, patch
// tessellation and lightmap textures), and flying through it on its OpenGL driver. Its own
// translation unit: Irrlicht's headers meet nothing else here.
#include "bench/IrrlichtBspPeer.h"

#include <irrlicht.h>

#include <algorithm>
#include <cmath>

#include "bench/Figures.h"
#include "bench/IrrlichtWindow.h"

namespace vexil::bench {

void irrlichtLoadLevel(benchmark::State& state, const std::string& path) {
    using namespace irr;
    // The null driver opens no window and draws nothing, so the time is that of loading alone.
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
        // The scene manager caches meshes by name and the driver its textures, so without emptying
        // both the next iteration would only measure a cache lookup. The clock is stopped
        // meanwhile, as the cleanup is not part of loading.
        state.PauseTiming();
        scene->getMeshCache()->removeMesh(mesh);
        video->removeAllTextures();
        state.ResumeTiming();
    }
    state.counters[kPerItem] = secondsPerItem(1);
    device->drop();
}

void irrlichtFlyThrough(benchmark::State& state, const std::string& path, const std::string& textures,
                        const std::vector<FlyStop>& stops) {
    using namespace irr;
    IrrlichtDevice* device = openIrrlichtWindow(state);
    if (!device) return;
    device->getLogger()->setLogLevel(ELL_NONE);
    // Added before getMesh, so that the level's textures can be found while it loads.
    device->getFileSystem()->addFileArchive(textures.c_str());
    scene::ISceneManager* scenes = device->getSceneManager();
    video::IVideoDriver* video = device->getVideoDriver();
    scene::IAnimatedMesh* level = scenes->getMesh(path.c_str());
    if (!level) {
        state.SkipWithError("Irrlicht could not load the level");
        device->drop();
        return;
    }
    // Only the geometry mesh of the level is drawn. The octree lets parts outside the view be
    // skipped, and 1024 is the smallest polygon count for which a node is split further.
    scenes->addOctreeSceneNode(level->getMesh(scene::quake3::E_Q3_MESH_GEOMETRY), nullptr, -1, 1024);
    scene::ICameraSceneNode* camera = scenes->addCameraSceneNode();
    // setFOV takes the vertical angle. A half-height of 0.75 at the 4:3 aspect gives a half-width
    // of 0.75 * 4 / 3 = 1, and 2 * atan(1) is 90 degrees.
    camera->setFOV(2 * std::atan(0.75f));  // 90 degrees across, as a camera of zoom 1
    camera->setAspectRatio(640.0f / 480);
    camera->setNearValue(1);
    camera->setFarValue(10000);
    // The file's (x, y, z) is Irrlicht's (x, z, y).
    const auto irrlichtPoint = [](const std::array<float, 3>& p) { return core::vector3df(p[0], p[2], p[1]); };
    size_t frame = 0;
    int64_t triangles = 0;
    for (auto _ : state) {
        // Starts again at the first stop after the last one; stops must not be empty, as the
        // remainder by zero is undefined.
        const FlyStop& stop = stops[frame++ % stops.size()];
        camera->setPosition(irrlichtPoint(stop.eye));
        // setPosition changes only the relative position; this brings the absolute one up to date
        // before the target is set.
        camera->updateAbsolutePosition();
        camera->setTarget(irrlichtPoint(stop.target));
        video->beginScene(true, true, video::SColor(255, 0, 0, 0));
        scenes->drawAll();
        video->endScene();
        // Read after endScene, which is where the driver records the count of the finished frame.
        triangles += video->getPrimitiveCountDrawn();
    }
    state.counters["fps"] = benchmark::Counter(double(frame), benchmark::Counter::kIsRate);
    // The lower bound of 1 avoids dividing by zero when no frame was drawn.
    state.counters["triangles_per_frame"] = double(triangles) / double(std::max<size_t>(frame, 1));
    state.counters[kPerItem] = secondsPerItem(1);
    device->closeDevice();
    device->drop();
}

}  // namespace vexil::bench
