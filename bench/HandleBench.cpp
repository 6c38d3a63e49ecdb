// Looking up live handles in the runtime's handle table at 10 and 100,000 live handles, next
// to a plain std::unordered_map holding the same objects. The looked-up handles come in a
// shuffled order over the whole live set, as a program touching many entities would ask.
// Freeing: 15,000 to 60,000 handles made in a row and freed oldest first, as freeing a large
// model's entities does, next to the same map.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/Figures.h"
#include "host/HandleTable.h"

namespace {

using vexil::bench::kPerItem;
using vexil::bench::secondsPerItem;

struct Thing {
    int value = 1;
};

constexpr int kLookups = 4096;

// Live handles as a long run leaves them: many made, every third one freed since.
std::vector<uint32_t> churn(int live, const std::function<uint32_t()>& add, const std::function<void(uint32_t)>& free) {
    std::vector<uint32_t> kept;
    for (int made = 0; int(kept.size()) < live; ++made) {
        const uint32_t handle = add();
        if (made % 3 == 2)
            free(handle);
        else
            kept.push_back(handle);
    }
    return kept;
}

std::vector<uint32_t> lookupOrder(const std::vector<uint32_t>& live) {
    std::vector<uint32_t> order;
    std::mt19937 random(7);
    for (int i = 0; i < kLookups; ++i) order.push_back(live[random() % live.size()]);
    return order;
}

void handleTable(benchmark::State& state, int live) {
    vexil::HandleTable<Thing, std::unique_ptr<Thing>> table;
    const auto handles = churn(
        live, [&] { return table.add(std::make_unique<Thing>()); }, [&](uint32_t h) { table.remove(h); });
    const auto order = lookupOrder(handles);
    for (auto _ : state) {
        int sum = 0;
        for (uint32_t handle : order) sum += table.find(handle)->value;
        benchmark::DoNotOptimize(sum);
    }
    state.counters[kPerItem] = secondsPerItem(kLookups);
}

void unorderedMap(benchmark::State& state, int live) {
    std::unordered_map<uint32_t, std::unique_ptr<Thing>> map;
    uint32_t last = 0;
    const auto handles = churn(
        live,
        [&] {
            map.emplace(++last, std::make_unique<Thing>());
            return last;
        },
        [&](uint32_t h) { map.erase(h); });
    const auto order = lookupOrder(handles);
    for (auto _ : state) {
        int sum = 0;
        for (uint32_t handle : order) {
            auto found = map.find(handle);
            sum += found == map.end() ? 0 : found->second->value;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters[kPerItem] = secondsPerItem(kLookups);
}

// Makes `count` handles in a row, then frees them all oldest first; per item: one free.
void freeTable(benchmark::State& state, int count) {
    for (auto _ : state) {
        state.PauseTiming();
        vexil::HandleTable<Thing, std::unique_ptr<Thing>> table;
        for (int i = 0; i < count; ++i) table.add(std::make_unique<Thing>());
        state.ResumeTiming();
        for (uint32_t handle = 1; handle <= uint32_t(count); ++handle) benchmark::DoNotOptimize(table.remove(handle));
    }
    state.counters[kPerItem] = secondsPerItem(count);
}

void freeMap(benchmark::State& state, int count) {
    for (auto _ : state) {
        state.PauseTiming();
        std::unordered_map<uint32_t, std::unique_ptr<Thing>> map;
        for (int i = 1; i <= count; ++i) map.emplace(uint32_t(i), std::make_unique<Thing>());
        state.ResumeTiming();
        for (uint32_t handle = 1; handle <= uint32_t(count); ++handle) {
            auto found = map.find(handle);
            benchmark::DoNotOptimize(found->second.release());
            map.erase(found);
        }
    }
    state.counters[kPerItem] = secondsPerItem(count);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<vexil::bench::Ratio> ratios;
    for (int live : {10, 100'000}) {
        const std::string size = std::to_string(live);
        benchmark::RegisterBenchmark(("HandleTable/" + size).c_str(), handleTable, live);
        benchmark::RegisterBenchmark(("UnorderedMap/" + size).c_str(), unorderedMap, live);
        ratios.push_back({"handle table / unordered_map at " + size, "HandleTable/" + size, "UnorderedMap/" + size, 0});
    }
    for (int count : {15'000, 30'000, 60'000}) {
        const std::string size = std::to_string(count);
        benchmark::RegisterBenchmark(("HandleTable/Free/" + size).c_str(), freeTable, count);
        benchmark::RegisterBenchmark(("UnorderedMap/Free/" + size).c_str(), freeMap, count);
        ratios.push_back({"free: handle table / unordered_map at " + size, "HandleTable/Free/" + size,
                          "UnorderedMap/Free/" + size, 0});
    }
    return vexil::bench::runBenchmarks(argc, argv, ratios);
}
