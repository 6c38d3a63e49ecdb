// vexil_model_bench: loading a native model file of about 100,000 triangles (a 225 x 225 grid
// of vertices in one mesh) into its entities, next to reading the same bytes from disk and to
// reading them into the file's plain contents, in the same run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "bench/Figures.h"
#include "engine3d/loaders/ModelFiles.h"
#include "engine3d/loaders/V3dReader.h"
#include "host/ImageSource.h"
#include "tests/support/V3dSamples.h"

namespace {

using namespace vexil;
using vexil::bench::kPerItem;
using vexil::bench::secondsPerItem;

// 225 * 225 = 50,625 vertices, which 16-bit indices can still address; 224 * 224 cells of two
// triangles make 100,352.
constexpr int kSide = 225;

// A minimal canvas store for the texture library: it owns each adopted canvas under its handle
// until that handle is freed.
class Canvases final : public graphics::texture::CanvasStore {
public:
    uint32_t adoptCanvas(std::unique_ptr<graphics::Canvas> canvas) override {
        // Counting up before use makes the first handle 1, and a freed handle is not given out
        // again.
        canvases_[++last_] = std::move(canvas);
        return last_;
    }
    // Erasing destroys the canvas; an unknown handle changes nothing.
    void freeCanvas(uint32_t handle) override { canvases_.erase(handle); }

private:
    std::map<uint32_t, std::unique_ptr<graphics::Canvas>> canvases_;
    uint32_t last_ = 0;
};

// The file is written at the first call and later calls return the same path. The process id in
// the name keeps runs at the same time from sharing a file.
const std::string& modelFile() {
    static const std::string path = [] {
        auto file = std::filesystem::temp_directory_path() / ("vexil-model-bench-" + std::to_string(getpid()) + ".v3d");
        const auto bytes = test::writeV3d(test::gridV3d(kSide));
        // The temporary stream closes at the end of this statement, so the bytes are flushed
        // before anyone gets the path.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return file.string();
    }();
    return path;
}

void readFromDisk(benchmark::State& state) {
    size_t size = 0;
    for (auto _ : state) {
        auto bytes = readWholeFile(modelFile());
        size = bytes ? bytes->size() : 0;
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = double(size);
    state.counters[kPerItem] = secondsPerItem(1);
}

void readContents(benchmark::State& state) {
    // Read before the loop, so only the parsing is timed and not the disk.
    const auto bytes = readWholeFile(modelFile());
    for (auto _ : state) {
        auto file = engine3d::loaders::readV3d(*bytes);
        if (!file) state.SkipWithError("the model was refused");
        benchmark::DoNotOptimize(file);
    }
    state.counters[kPerItem] = secondsPerItem(1);
}

void loadModel(benchmark::State& state) {
    // Declared before the library that is given it, so it is destroyed after it. Both serve all
    // iterations.
    Canvases canvases;
    using namespace graphics::texture;
    TextureLibrary textures(
        canvases, {TextureSizeRules{}, TextureFormatTable(glTextureFormats(), graphics::PixelFormat::xrgb8888())});
    engine3d::loaders::LoaderMatrices matrices;
    size_t triangles = 0;
    for (auto _ : state) {
        auto model =
            engine3d::loaders::loadModelFile(modelFile(), engine3d::loaders::kLoadAnimated, matrices, textures);
        if (!model) {
            state.SkipWithError("the model was refused");
            // SkipWithError does not leave the loop body by itself, and the null model would be
            // dereferenced below.
            break;
        }
        // Reset each time so that the counter gives the triangles of one model, not the sum over
        // the iterations.
        triangles = 0;
        for (const auto& surface : model->body().surfaces()) triangles += surface->triangleCount();
        benchmark::DoNotOptimize(model);
    }
    state.counters["triangles"] = double(triangles);
    state.counters[kPerItem] = secondsPerItem(1);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("ModelFile/read", readFromDisk)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("V3d/contents", readContents)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("V3d/load", loadModel)->Unit(benchmark::kMillisecond);
    // Each ratio finds its two benchmarks by the names registered above, so a renamed benchmark
    // must be renamed here too.
    const std::vector<vexil::bench::Ratio> ratios = {
        {"V3d load / reading the file", "V3d/load", "ModelFile/read", 0},
        {"V3d contents / reading the file", "V3d/contents", "ModelFile/read", 0},
    };
    const int result = vexil::bench::runBenchmarks(argc, argv, ratios);
    // Only after the run, since the benchmarks read the file through this path.
    std::filesystem::remove(modelFile());
    return result;
}
