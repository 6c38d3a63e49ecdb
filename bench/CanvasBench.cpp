// vexil_canvas_bench: filling and copying 32-bit canvases at full-screen sizes, next to
// memset and memcpy over the same bytes in the same run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "bench/Figures.h"
#include "graphics/Canvas.h"

namespace {

using vexil::bench::kPerItem;
using vexil::bench::secondsPerItem;
using vexil::graphics::Canvas;
using vexil::graphics::PixelFormat;

// A size names its benchmarks and gives their byte count at 4 bytes per pixel: 640x480 is
// 1,228,800 bytes. The width is widened first so the product is computed in 64 bits.
struct Size {
    int width, height;
    std::string name() const { return std::to_string(width) + "x" + std::to_string(height); }
    int64_t bytes() const { return int64_t(width) * height * 4; }
};
constexpr Size kSizes[] = {{640, 480}, {1024, 768}};

// Sets both colours but draws nothing, so a new canvas still holds whatever pixels create gave it.
std::unique_ptr<Canvas> screen(Size size) {
    auto canvas = Canvas::create(size.width, size.height, PixelFormat::xrgb8888());
    canvas->setClearColor(0xFF203040);  // bytes that differ, so no memset shortcut
    canvas->setColor(0xFFC0A080);
    return canvas;
}

// Call it after the timed loop, when the iteration count is final. The total of bytes yields a
// throughput, and one item is one full-screen operation.
void finish(benchmark::State& state, Size size) {
    state.SetBytesProcessed(state.iterations() * size.bytes());
    state.counters[kPerItem] = secondsPerItem(1);
}

void cls(benchmark::State& state, Size size) {
    auto canvas = screen(size);
    for (auto _ : state) {
        canvas->clear();
        // Exposing the pixels and clobbering memory makes the compiler treat each pass's writes as
        // seen, so it cannot drop a fill that the next pass overwrites. The other loops do the
        // same.
        benchmark::DoNotOptimize(canvas->pixels());
        benchmark::ClobberMemory();
    }
    finish(state, size);
}

void rect(benchmark::State& state, Size size) {
    auto canvas = screen(size);
    for (auto _ : state) {
        // Covers the same pixels as clear, but through the rectangle path and with the draw colour
        // in place of the clear colour.
        canvas->rect(0, 0, size.width, size.height, true);
        benchmark::DoNotOptimize(canvas->pixels());
        benchmark::ClobberMemory();
    }
    finish(state, size);
}

void memsetBytes(benchmark::State& state, Size size) {
    std::vector<uint8_t> bytes(size_t(size.bytes()));
    for (auto _ : state) {
        std::memset(bytes.data(), 0x40, bytes.size());
        benchmark::DoNotOptimize(bytes.data());
        benchmark::ClobberMemory();
    }
    finish(state, size);
}

// One body times both copies: solid is handed straight to the canvas blit, and the same half-drawn
// source serves either way, so the two timings differ only in that flag.
void blit(benchmark::State& state, Size size, bool solid) {
    auto source = screen(size);
    // For 640x480 this fills columns 0 to 319; the right half keeps its initial pixels.
    source->rect(0, 0, size.width / 2, size.height, true);  // half masked, half drawn
    auto target = screen(size);
    for (auto _ : state) {
        target->blit(0, 0, *source, 0, 0, size.width, size.height, solid);
        benchmark::DoNotOptimize(target->pixels());
        benchmark::ClobberMemory();
    }
    finish(state, size);
}

void memcpyBytes(benchmark::State& state, Size size) {
    // Both buffers are filled on construction, so their memory has been written once before timing
    // starts.
    std::vector<uint8_t> from(size_t(size.bytes()), 1), to(size_t(size.bytes()));
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), to.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    finish(state, size);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<vexil::bench::Ratio> ratios;
    // Each size is registered with its own baselines, so a canvas operation is compared with
    // memset or memcpy over the same number of bytes.
    for (Size size : kSizes) {
        const std::string name = size.name();
        benchmark::RegisterBenchmark(("Cls/" + name).c_str(), cls, size);
        benchmark::RegisterBenchmark(("Rect/" + name).c_str(), rect, size);
        benchmark::RegisterBenchmark(("Memset/" + name).c_str(), memsetBytes, size);
        benchmark::RegisterBenchmark(("BlitSolid/" + name).c_str(), blit, size, true);
        benchmark::RegisterBenchmark(("BlitMasked/" + name).c_str(), blit, size, false);
        benchmark::RegisterBenchmark(("Memcpy/" + name).c_str(), memcpyBytes, size);
        // Time per frame against memset's: 2x is half of memset's MB/s.
        ratios.push_back({"Cls / memset " + name, "Cls/" + name, "Memset/" + name, 2.0});
        // The ratios refer to benchmarks by their registered names, so a renamed benchmark needs
        // the same change here.
        ratios.push_back({"Rect / memset " + name, "Rect/" + name, "Memset/" + name, 2.0});
        ratios.push_back({"solid blit / memcpy " + name, "BlitSolid/" + name, "Memcpy/" + name, 0});
        ratios.push_back({"masked blit / memcpy " + name, "BlitMasked/" + name, "Memcpy/" + name, 0});
    }
    return vexil::bench::runBenchmarks(argc, argv, ratios);
}
