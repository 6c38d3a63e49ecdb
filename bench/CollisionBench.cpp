// vexil_collision_bench: on a 20,000-triangle terrain mesh, a mover of radius 1 swept each frame
// along a circle while falling (UpdateWorld with the slide response), and vertical picks
// (LinePick); next to Irrlicht 1.8's collision response animator and ray pick on the same
// triangles where Irrlicht is found.
#include <benchmark/benchmark.h>

#include "bench/CollisionTerrain.h"
#include "bench/Figures.h"
#include "engine3d/collide/Pick.h"
#include "engine3d/collide/WorldUpdate.h"
#include "engine3d/kinds/Pivot.h"
#include "engine3d/mesh/MeshModel.h"
#include "graphics/texture/Brush.h"
#ifdef VEXIL_BENCH_IRRLICHT
#include "bench/IrrlichtCollisionPeer.h"
#endif

namespace {

using namespace vexil::engine3d;
using vexil::bench::kPerItem;
using vexil::bench::secondsPerItem;
using vexil::bench::Terrain;

const Terrain& terrain() {
    static const Terrain ground;
    return ground;
}

// A world with the terrain as a mesh of collision type 2 that picks by polygons.
struct TerrainWorld {
    TerrainWorld() {
        auto model = std::make_unique<MeshModel>();
        Surface& surface = model->body().createSurface(vexil::graphics::texture::Brush());
        for (const auto& p : terrain().vertices) {
            Vertex v;
            v.position = {p.x, p.y, p.z};
            surface.addVertex(v);
        }
        for (size_t i = 0; i < terrain().indices.size(); i += 3)
            surface.addTriangle({{terrain().indices[i], terrain().indices[i + 1], terrain().indices[i + 2]}});
        ground = world.add(std::move(model), nullptr).getObject();
        world.setCollisionType(*ground, 2);
        world.setPickMode(*ground, 2, true);
    }

    EntityRegistry live;
    World world{live};
    Object* ground = nullptr;
};

void sweepWithGravity(benchmark::State& state) {
    TerrainWorld scene;
    CollisionTable table;
    table.set(1, 2, {kPolygonMethod, kSlide});
    Object& mover = *scene.world.add(std::make_unique<Pivot>(), nullptr).getObject();
    const auto start = vexil::bench::circlePoint(0);
    mover.setPosition({start.x, 5, start.z});
    scene.world.setCollisionType(mover, 1);
    int frame = 0;
    for (auto _ : state) {
        const auto from = vexil::bench::circlePoint(frame), to = vexil::bench::circlePoint(frame + 1);
        ++frame;
        mover.setPosition(mover.position() + Vector{to.x - from.x, -vexil::bench::kFallPerFrame, to.z - from.z});
        updateWorld(scene.world, table, 1);
    }
    // A mover that rests on the ground ends about its radius above it.
    const Vector end = mover.position();
    state.counters["end_above_ground"] = end.y - Terrain::height(end.x, end.z);
    state.counters[kPerItem] = secondsPerItem(1);
}

void verticalPick(benchmark::State& state) {
    TerrainWorld scene;
    PickRecord record;
    int n = 0, hits = 0;
    for (auto _ : state) {
        const auto p = vexil::bench::pickPoint(n++);
        hits += pick(scene.world, {{p.x, 50, p.z}, {0, -100, 0}}, 0, record) != nullptr;
    }
    state.counters["hit_share"] = double(hits) / double(n);
    state.counters[kPerItem] = secondsPerItem(1);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("Collision/SweepWithGravity/Engine", sweepWithGravity);
    benchmark::RegisterBenchmark("Collision/VerticalPick/Engine", verticalPick);
#ifdef VEXIL_BENCH_IRRLICHT
    benchmark::RegisterBenchmark("Collision/SweepWithGravity/Irrlicht", [](benchmark::State& state) {
        vexil::bench::irrlichtResponseAnimator(state, terrain());
    });
    benchmark::RegisterBenchmark("Collision/VerticalPick/Irrlicht",
                                 [](benchmark::State& state) { vexil::bench::irrlichtRayPick(state, terrain()); });
#endif
    return vexil::bench::runBenchmarks(
        argc, argv,
        {{"sweep with gravity: engine / Irrlicht", "Collision/SweepWithGravity/Engine",
          "Collision/SweepWithGravity/Irrlicht", 1},
         {"vertical pick: engine / Irrlicht", "Collision/VerticalPick/Engine", "Collision/VerticalPick/Irrlicht", 1}});
}
