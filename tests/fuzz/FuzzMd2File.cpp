// Feeds arbitrary bytes to the MD2 reader, the model data built from it and the frame blend.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "engine3d/loaders/Md2Mesh.h"
#include "engine3d/loaders/Md2Reader.h"

using namespace vexil::engine3d;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto file = readMd2(std::span<const uint8_t>(data, size));
    if (!file) return 0;
    auto mesh = buildMd2Mesh(*file);
    if (!mesh) return 0;
    for (const auto& t : mesh->triangles)
        for (uint16_t v : t)
            if (v >= mesh->vertexCount()) std::abort();
    std::vector<Vector> positions(mesh->vertexCount()), normals(mesh->vertexCount());
    md2Pose(*mesh, 0, mesh->frameCount(), 0.5f, positions, normals);
    md2Pose(*mesh, -1, mesh->frameCount() / 2, 0.25f, positions, normals);
    return 0;
}
