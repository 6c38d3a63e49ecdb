// Creating, walking with For Each and deleting 1,000,000 objects of a three-field type through
// the runtime's object functions, next to a plain C++ intrusive list doing the same.
#include <benchmark/benchmark.h>

#include <chrono>

#include "basic/BasicObjects.h"
#include "basic/BlockRegistry.h"
#include "basic/TypeDescriptors.h"
#include "host/Runtime.h"
#include "host/RuntimeModule.h"

namespace {

using Clock = std::chrono::steady_clock;
using vexil::guest::GuestAddr;
using vexil::guest::GuestPointer;

constexpr int kObjects = 1'000'000;

double nsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

// A record type of three int fields, laid out in guest memory as compiled programs lay it out.
GuestAddr threeFieldType() {
    vexil::guest::GuestMemory& memory = vexil::runtime::memory();
    // 48 bytes come before the field types, then one 4-byte guest address for each of the three
    // fields, 60 bytes in all.
    GuestAddr type = vexil::blocks::allocate(48 + 3 * 4);
    GuestAddr intType = vexil::blocks::allocate(4);
    memory.write<int32_t>(intType, 1);
    memory.write<int32_t>(type, 5);
    // Both lists start empty: the links at offsets 4 and 8 of each sentinel hold the sentinel's
    // own address, which makes a ring of one.
    for (GuestAddr sentinel : {type + vexil::types::kLiveSentinel, type + vexil::types::kFreeSentinel}) {
        memory.write<uint32_t>(sentinel + 4, sentinel);
        memory.write<uint32_t>(sentinel + 8, sentinel);
        memory.write<int32_t>(sentinel + 16, -1);
    }
    memory.write<uint32_t>(type + vexil::types::kFieldCount, 3);
    // The three entries, 4 bytes apart, all refer to the same int type.
    for (uint32_t i = 0; i < 3; ++i) memory.write<uint32_t>(type + vexil::types::kFieldTypes + 4 * i, intType);
    return type;
}

struct Node {
    Node* next;
    Node* previous;
    int32_t fields[3];
};

struct IntrusiveList {
    // The sentinel starts linked to itself, so append and unlink never meet a null link. Its
    // address is held in the ring, so a list must not be copied or moved.
    Node sentinel{&sentinel, &sentinel, {}};
    void append(Node* node) {
        node->previous = sentinel.previous;
        node->next = &sentinel;
        // The old last node is reached through sentinel.previous, so this has to come before that
        // link is replaced. In an empty list it is the sentinel itself, whose `next` then becomes
        // the new node.
        sentinel.previous->next = node;
        sentinel.previous = node;
    }
    // Takes the node out of the ring without freeing it. The node's own links stay as they were.
    static void unlink(Node* node) {
        node->previous->next = node->next;
        node->next->previous = node->previous;
    }
};

void BM_ObjectsCreateWalkDelete(benchmark::State& state) {
    vexil::basicModule().create();
    GuestPointer type{threeFieldType()};
    GuestAddr loopVariable = vexil::blocks::allocate(4);
    // Nanoseconds summed over all iterations, and divided by the number of objects only at the
    // end.
    double create = 0, walk = 0, destroy = 0, nativeCreate = 0, nativeWalk = 0, nativeDestroy = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        // The new objects are not kept here, as the walk and the deletion find them through their
        // type.
        for (int i = 0; i < kObjects; ++i) vexil::vxObjNew(type);
        create += nsSince(start);

        start = Clock::now();
        int32_t visited = 0;
        for (int32_t more = vexil::vxObjEachFirst({loopVariable}, type); more;
             more = vexil::vxObjEachNext({loopVariable}))
            ++visited;
        walk += nsSince(start);

        start = Clock::now();
        // Also empties the type for the next iteration, so that each walk visits only the objects
        // just created.
        vexil::vxObjDeleteEach(type);
        destroy += nsSince(start);
        // Keeps the compiler from dropping the count, and with it the work of the loop.
        benchmark::DoNotOptimize(visited);

        IntrusiveList list;
        start = Clock::now();
        for (int i = 0; i < kObjects; ++i) list.append(new Node{nullptr, nullptr, {}});
        nativeCreate += nsSince(start);
        start = Clock::now();
        int32_t nativeVisited = 0;
        for (Node* node = list.sentinel.next; node != &list.sentinel; node = node->next) ++nativeVisited;
        nativeWalk += nsSince(start);
        benchmark::DoNotOptimize(nativeVisited);
        start = Clock::now();
        // Takes nodes from the front until the sentinel points to itself again. Unlinking comes
        // before delete because it reads the node's links.
        while (list.sentinel.next != &list.sentinel) {
            Node* node = list.sentinel.next;
            IntrusiveList::unlink(node);
            delete node;
        }
        nativeDestroy += nsSince(start);
    }
    // 3 iterations make 3,000,000 objects, so a create total of 60,000,000 ns is reported as 20
    // ns.
    double n = double(state.iterations()) * kObjects;
    state.counters["create_ns"] = create / n;
    state.counters["walk_ns"] = walk / n;
    state.counters["delete_ns"] = destroy / n;
    state.counters["native_create_ns"] = nativeCreate / n;
    state.counters["native_walk_ns"] = nativeWalk / n;
    state.counters["native_delete_ns"] = nativeDestroy / n;
    vexil::basicModule().destroy();
}
BENCHMARK(BM_ObjectsCreateWalkDelete)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
