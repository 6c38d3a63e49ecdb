// Irrlicht 1.8's collision manager on the collision benchmark's terrain. Its own translation
// unit: Irrlicht's headers meet nothing else here.
#include "bench/IrrlichtCollisionPeer.h"

#include <irrlicht.h>

#include "bench/Figures.h"

namespace vexil::bench {
namespace {

using namespace irr;

// A null-driver device with the terrain as a mesh node and its octree triangle selector.
struct IrrlichtTerrain {
    explicit IrrlichtTerrain(const Terrain& terrain) {
        device = createDevice(video::EDT_NULL);
        scenes = device->getSceneManager();
        auto* buffer = new scene::SMeshBuffer;
        for (const TerrainPoint& p : terrain.vertices)
            buffer->Vertices.push_back(video::S3DVertex(p.x, p.y, p.z, 0, 1, 0, video::SColor(0xFFFFFFFF), 0, 0));
        for (uint16_t index : terrain.indices) buffer->Indices.push_back(index);
        buffer->recalculateBoundingBox();
        auto* mesh = new scene::SMesh;
        mesh->addMeshBuffer(buffer);
        buffer->drop();
        mesh->recalculateBoundingBox();
        node = scenes->addMeshSceneNode(mesh);
        selector = scenes->createOctreeTriangleSelector(mesh, node);
        node->setTriangleSelector(selector);
        mesh->drop();
    }
    ~IrrlichtTerrain() {
        selector->drop();
        device->drop();
    }

    IrrlichtDevice* device = nullptr;
    scene::ISceneManager* scenes = nullptr;
    scene::IMeshSceneNode* node = nullptr;
    scene::ITriangleSelector* selector = nullptr;
};

}  // namespace

void irrlichtResponseAnimator(benchmark::State& state, const Terrain& terrain) {
    IrrlichtTerrain world(terrain);
    scene::ISceneNode* mover = world.scenes->addEmptySceneNode();
    TerrainPoint start = circlePoint(0);
    mover->setPosition(core::vector3df(start.x, 5, start.z));
    // Gravity per second, which the animator adds to the fall of each 16 ms frame: the first
    // frame of a fall drops 0.5, as the engine's mover does every frame.
    auto* animator = world.scenes->createCollisionResponseAnimator(world.selector, mover, core::vector3df(1, 1, 1),
                                                                   core::vector3df(0, -kFallPerFrame / 0.016f, 0));
    mover->addAnimator(animator);
    u32 time = 1;
    animator->animateNode(mover, time);
    int frame = 0;
    for (auto _ : state) {
        const TerrainPoint from = circlePoint(frame), to = circlePoint(frame + 1);
        ++frame;
        mover->setPosition(mover->getPosition() + core::vector3df(to.x - from.x, 0, to.z - from.z));
        time += 16;
        animator->animateNode(mover, time);
    }
    const core::vector3df end = mover->getPosition();
    state.counters["end_above_ground"] = end.Y - Terrain::height(end.X, end.Z);
    state.counters[kPerItem] = secondsPerItem(1);
    animator->drop();
}

void irrlichtRayPick(benchmark::State& state, const Terrain& terrain) {
    IrrlichtTerrain world(terrain);
    scene::ISceneCollisionManager* collisions = world.scenes->getSceneCollisionManager();
    int n = 0, hits = 0;
    for (auto _ : state) {
        const TerrainPoint p = pickPoint(n++);
        core::line3df ray(p.x, 50, p.z, p.x, -50, p.z);
        core::vector3df point;
        core::triangle3df triangle;
        scene::ISceneNode* hit = nullptr;
        hits += collisions->getCollisionPoint(ray, world.selector, point, triangle, hit);
    }
    state.counters["hit_share"] = double(hits) / double(n);
    state.counters[kPerItem] = secondsPerItem(1);
}

}  // namespace vexil::bench
