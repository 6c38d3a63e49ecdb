// Feeds arbitrary bytes to the native model reader. A file it accepts must hold what its
// checks promise: every index names something present.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine3d/loaders/V3dReader.h"

using namespace vexil::engine3d::loaders;

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

void check(const V3dFile& file) {
    // Signed 64-bit counts let the checks below compare with -1 without it turning into a huge
    // unsigned value.
    const auto textures = int64_t(file.textures.size()), brushes = int64_t(file.brushes.size());
    const auto nodes = int64_t(file.nodes.size());
    // The first node is the root: it must exist and has no parent.
    require(nodes > 0 && file.nodes[0].parent == -1);
    for (const V3dBrush& brush : file.brushes) {
        for (int32_t texture : brush.textures) require(texture >= -1 && texture < textures);
    }
    for (int64_t n = 0; n < nodes; ++n) {
        const V3dNode& node = file.nodes[size_t(n)];
        // Children come after their parent in the list, which rules out cycles, and each must
        // point back to it.
        for (int32_t child : node.children)
            require(child > n && child < nodes && file.nodes[size_t(child)].parent == n);
        if (!node.mesh) continue;
        const V3dMesh& mesh = *node.mesh;
        require(mesh.brush >= -1 && mesh.brush < brushes);
        // Bones are node indexes, and the node named must itself carry bone data.
        for (int32_t bone : mesh.bones) require(bone >= 0 && bone < nodes && file.nodes[size_t(bone)].bone);
        // The upper bound is inclusive: with two bones, 0, 1 and 2 all pass.
        for (const V3dVertex& vertex : mesh.vertices)
            require(vertex.bone >= 0 && vertex.bone <= int64_t(mesh.bones.size()));
        for (const V3dTriangles& set : mesh.triangleSets) {
            require(set.brush >= -1 && set.brush < brushes);
            for (const auto& triangle : set.indices) {
                // The index is unsigned, so only its upper end needs a test.
                for (uint32_t index : triangle) require(index < mesh.vertices.size());
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (auto file = readV3d(std::span<const uint8_t>(data, size))) check(*file);
    return 0;
}
