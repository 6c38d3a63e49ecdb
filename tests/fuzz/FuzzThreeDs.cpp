// Feeds arbitrary bytes to the 3DS reader. A file it accepts must keep every index within its
// list, as the reader promises, and builds into entities with the default loader matrix.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine3d/loaders/LoaderMatrices.h"
#include "engine3d/loaders/ThreeDsLoader.h"
#include "engine3d/loaders/ThreeDsReader.h"
#include "tests/fuzz/FuzzBuild.h"
#include "tests/support/ModelTextureNames.h"

using namespace vexil::engine3d;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto result = readThreeDs(std::span<const uint8_t>(data, size));
    if (!result) {
        if (result.error.empty()) std::abort();
        return 0;
    }
    for (const ThreeDsObject& object : result.value->objects)
        for (const ThreeDsMesh& mesh : object.meshes) {
            for (const ThreeDsFace& face : mesh.faces)
                if (face.a >= mesh.vertices.size() || face.b >= mesh.vertices.size() || face.c >= mesh.vertices.size())
                    std::abort();
            for (const ThreeDsMaterialGroup& group : mesh.materialGroups)
                for (uint16_t face : group.faces)
                    if (face >= mesh.faces.size()) std::abort();
            if (mesh.texCoords.size() > mesh.vertices.size()) std::abort();
            if (!mesh.smoothingGroups.empty() && mesh.smoothingGroups.size() != mesh.faces.size()) std::abort();
        }
    vexil::test::clearTextureNames(*result.value);
    loaders::LoaderMatrices matrices;
    loaders::buildThreeDs(*result.value, matrices.lookup("3ds"), vexil::fuzz::fuzzHints(size),
                          vexil::fuzz::fuzzTextures());
    return 0;
}
