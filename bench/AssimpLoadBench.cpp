// Loading files of today's formats from Debian's assimp-testmodels as LoadAnimMesh does
// (assimp's bounded import through the file layer, the checks, and the entities, surfaces,
// brushes, key sets and bones built from it), next to assimp's own Importer::ReadFile of the
// same file with the same post-processing in the same process, the import alone. The ratio's
// load leaves the textures out (their materials' texture entries are removed before building):
// assimp's import decodes no image either, and a texture's cost is the image decoder's.
// `*/VexilTextured` is the whole load through the loader table, textures decoded into memory
// canvases. Per item: one file.
#include <benchmark/benchmark.h>

#include <assimp/material.h>
#include <assimp/scene.h>
#include <assimp/Importer.hpp>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/Figures.h"
#include "engine3d/loaders/AssimpImport.h"
#include "engine3d/loaders/AssimpLoader.h"
#include "engine3d/loaders/ModelFiles.h"
#include "tests/unit/TextureTestSupport.h"

namespace {

using vexil::bench::kPerItem;
using vexil::bench::secondsPerItem;

const std::filesystem::path models = "/usr/share/assimp/models";

const char* const files[] = {
    "OBJ/spider.obj",
    "glTF2/BoxTextured-glTF/BoxTextured.gltf",
    "glTF2/BoxTextured-glTF-Binary/BoxTextured.glb",
    "glTF2/simple_skin/simple_skin.gltf",
    "FBX/spider.fbx",
    "FBX/huesitos.fbx",
    "Collada/duck.dae",
    "PLY/Wuson.ply",
    "STL/Spider_binary.stl",
};

void untextured(benchmark::State& state, const std::string& file) {
    using namespace vexil;
    graphics::texture::test::TestCanvasStore canvases;
    graphics::texture::TextureLibrary textures(canvases, graphics::texture::test::testDevice());
    engine3d::loaders::LoaderMatrices matrices;
    const std::string path = (models / file).string();
    const std::string extension = path.substr(path.find_last_of('.') + 1);
    for (auto _ : state) {
        auto imported = engine3d::loaders::importModel(path);
        if (!imported.scene) {
            state.SkipWithError("the file did not import");
            break;
        }
        for (unsigned m = 0; m < imported.scene->mNumMaterials; ++m) {
            aiMaterial& material = *imported.scene->mMaterials[m];
            material.RemoveProperty(_AI_MATKEY_TEXTURE_BASE, aiTextureType_DIFFUSE, 0);
            material.RemoveProperty(_AI_MATKEY_TEXTURE_BASE, aiTextureType_BASE_COLOR, 0);
        }
        auto model = engine3d::loaders::buildAssimp(*imported.scene, path, matrices.lookup(extension),
                                                    engine3d::loaders::kLoadAnimated, textures);
        if (!model) state.SkipWithError("the file did not build");
        benchmark::DoNotOptimize(model.get());
    }
    state.counters[kPerItem] = secondsPerItem(1);
}

void textured(benchmark::State& state, const std::string& file) {
    using namespace vexil;
    graphics::texture::test::TestCanvasStore canvases;
    graphics::texture::TextureLibrary textures(canvases, graphics::texture::test::testDevice());
    engine3d::loaders::LoaderMatrices matrices;
    const std::string path = (models / file).string();
    for (auto _ : state) {
        auto model = engine3d::loaders::loadModelFile(path, engine3d::loaders::kLoadAnimated, matrices, textures);
        if (!model) state.SkipWithError("the file did not load");
        benchmark::DoNotOptimize(model.get());
    }
    state.counters[kPerItem] = secondsPerItem(1);
}

void assimp(benchmark::State& state, const std::string& file) {
    const std::string path = (models / file).string();
    for (auto _ : state) {
        Assimp::Importer importer;
        vexil::engine3d::loaders::configureImporter(importer);
        if (!importer.ReadFile(path, vexil::engine3d::loaders::assimpImportFlags()))
            state.SkipWithError("assimp did not import the file");
        benchmark::ClobberMemory();
    }
    state.counters[kPerItem] = secondsPerItem(1);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<vexil::bench::Ratio> ratios;
    for (const char* file : files) {
        if (!std::filesystem::exists(models / file)) continue;
        const std::string name = std::string("AssimpLoad/") + file;
        benchmark::RegisterBenchmark((name + "/Vexil").c_str(), untextured, std::string(file))
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((name + "/VexilTextured").c_str(), textured, std::string(file))
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((name + "/Assimp").c_str(), assimp, std::string(file))
            ->Unit(benchmark::kMillisecond);
        ratios.push_back({std::filesystem::path(file).filename().string(), name + "/Vexil", name + "/Assimp", 1.2});
    }
    return vexil::bench::runBenchmarks(argc, argv, ratios);
}
