// Feeds arbitrary bytes to the assimp loader as an OBJ, glTF (text or binary) or PLY file, told
// apart by how they start: the bounded import, the checks of the scene it gives, and the build
// through the mesh builder with the default loader matrix. The file stands alone: whatever it
// names besides does not open.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine3d/loaders/AssimpImport.h"
#include "engine3d/loaders/AssimpLoader.h"
#include "engine3d/loaders/LoaderMatrices.h"
#include "tests/fuzz/FuzzBuild.h"

using namespace vexil::engine3d;

namespace {

std::string nameFor(std::string_view start) {
    if (start.starts_with("ply")) return "fuzz.ply";
    if (start.starts_with("glTF")) return "fuzz.glb";
    if (start.starts_with("{")) return "fuzz.gltf";
    return "fuzz.obj";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::span<const uint8_t> bytes(data, size);
    const std::string name = nameFor({reinterpret_cast<const char*>(data), std::min<size_t>(size, 4)});
    loaders::AssimpImport imported = loaders::importModel(name, bytes);
    if (!imported.scene) return 0;
    loaders::LoaderMatrices matrices;
    const std::string extension = name.substr(name.find('.') + 1);
    loaders::buildAssimp(*imported.scene, name, matrices.lookup(extension), vexil::fuzz::fuzzHints(size),
                         vexil::fuzz::fuzzTextures());
    return 0;
}
