// vexil_entity_bench: a frame of a scene graph of 10,000 entities in three levels (16 roots,
// 24 children each, 25 grandchildren each): every entity turns and moves along its own axes,
// then every world position is read. The engine's entities (by pointer, and by handle as
// commands reach them) next to the same update written with plain matrices.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/Figures.h"
#include "engine3d/entity/Motion.h"
#include "engine3d/entity/World.h"
#include "engine3d/geom/Angles.h"
#include "engine3d/kinds/Pivot.h"

namespace {

using namespace vexil::engine3d;
using vexil::bench::kPerItem;
using vexil::bench::secondsPerItem;

constexpr int kRoots = 16, kChildren = 24, kGrandchildren = 25;
constexpr int kEntities = kRoots * (1 + kChildren * (1 + kGrandchildren));
static_assert(kEntities == 10000);

const Vector kStep{0, 0, 0.01f};
const Quat kTurn = Quat::fromAngles(0, radians(1), 0);

// The entities in creation order (parents before children).
std::vector<Entity*> buildHierarchy(World& world) {
    std::vector<Entity*> all;
    auto add = [&](Entity* parent, float offset) {
        Entity& e = world.add(std::make_unique<Pivot>(), parent);
        e.setPosition({offset, 0, 1});
        all.push_back(&e);
        return &e;
    };
    for (int r = 0; r < kRoots; ++r) {
        Entity* root = add(nullptr, float(r));
        for (int c = 0; c < kChildren; ++c) {
            Entity* child = add(root, float(c));
            for (int g = 0; g < kGrandchildren; ++g) add(child, float(g));
        }
    }
    return all;
}

void engineByPointer(benchmark::State& state) {
    EntityRegistry live;
    World world(live);
    std::vector<Entity*> all = buildHierarchy(world);
    for (auto _ : state) {
        for (Entity* e : all) {
            turnEntity(*e, kTurn, false);
            moveEntity(*e, kStep);
        }
        float sum = 0;
        for (Entity* e : all) sum += e->worldPosition().x;
        benchmark::DoNotOptimize(sum);
    }
    state.counters[kPerItem] = secondsPerItem(kEntities);
}

void engineByHandle(benchmark::State& state) {
    EntityRegistry live;
    World world(live);
    std::vector<uint32_t> handles;
    for (Entity* e : buildHierarchy(world)) handles.push_back(e->handle());
    for (auto _ : state) {
        for (uint32_t h : handles) {
            turnEntity(*live.find(h), kTurn, false);
            moveEntity(*live.find(h), kStep);
        }
        float sum = 0;
        for (uint32_t h : handles) sum += live.find(h)->worldPosition().x;
        benchmark::DoNotOptimize(sum);
    }
    state.counters[kPerItem] = secondsPerItem(kEntities);
}

// The same frame by hand: a rotation matrix and a position per node, world transforms
// recomputed parents first.
void plainMatrices(benchmark::State& state) {
    struct Node {
        int parent;
        Matrix rotation;
        Vector position;
        Transform world;
    };
    std::vector<Node> nodes;
    for (int r = 0; r < kRoots; ++r) {
        int root = int(nodes.size());
        nodes.push_back({-1, {}, {float(r), 0, 1}, {}});
        for (int c = 0; c < kChildren; ++c) {
            int child = int(nodes.size());
            nodes.push_back({root, {}, {float(c), 0, 1}, {}});
            for (int g = 0; g < kGrandchildren; ++g) nodes.push_back({child, {}, {float(g), 0, 1}, {}});
        }
    }
    const Matrix turn = kTurn.matrix();
    for (auto _ : state) {
        for (Node& n : nodes) {
            n.rotation = n.rotation * turn;
            n.position += n.rotation * kStep;
        }
        float sum = 0;
        for (Node& n : nodes) {
            Transform local{n.rotation, n.position};
            n.world = n.parent < 0 ? local : nodes[size_t(n.parent)].world * local;
            sum += n.world.v.x;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters[kPerItem] = secondsPerItem(kEntities);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("EntityFrame/Engine", engineByPointer);
    benchmark::RegisterBenchmark("EntityFrame/EngineByHandle", engineByHandle);
    benchmark::RegisterBenchmark("EntityFrame/PlainMatrices", plainMatrices);
    return vexil::bench::runBenchmarks(
        argc, argv,
        {{"engine / plain matrices", "EntityFrame/Engine", "EntityFrame/PlainMatrices", 0},
         {"engine by handle / plain matrices", "EntityFrame/EngineByHandle", "EntityFrame/PlainMatrices", 0}});
}
