// Feeds arbitrary bytes to the X reader: text, binary and compressed bodies, told apart by
// the header. A file it accepts must keep every index within its list, as the reader promises,
// and builds into entities with the default loader matrix.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine3d/loaders/LoaderMatrices.h"
#include "engine3d/loaders/XLoader.h"
#include "engine3d/loaders/XReader.h"
#include "tests/fuzz/FuzzBuild.h"
#include "tests/support/ModelTextureNames.h"

using namespace vexil::engine3d;

namespace {

void check(const XMesh& mesh) {
    const size_t vertices = mesh.vertices.size();
    // faceStarts has one entry more than there are faces, the last being the index total: a
    // triangle and a quad give 0, 3, 7. Even without faces it can't be empty.
    if (mesh.faceStarts.empty() || mesh.faceStarts.back() != mesh.faceIndices.size()) std::abort();
    // Starts may repeat but not fall; with the last one checked above, each face's range stays
    // inside faceIndices.
    for (size_t f = 0; f + 1 < mesh.faceStarts.size(); ++f)
        if (mesh.faceStarts[f] > mesh.faceStarts[f + 1]) std::abort();
    for (uint32_t index : mesh.faceIndices)
        if (index >= vertices) std::abort();
    for (const XVertexColor& colour : mesh.vertexColors)
        if (colour.vertex >= vertices) std::abort();
    if (mesh.materialList) {
        // The list may be shorter than the face count, but each entry must name a material, so
        // with no materials it has to be empty.
        if (mesh.materialList->faceIndexes.size() > mesh.faceCount()) std::abort();
        for (uint32_t material : mesh.materialList->faceIndexes)
            if (material >= mesh.materialList->materials.size()) std::abort();
    }
    for (const XSkinWeights& skin : mesh.skinWeights) {
        // Vertices and weights are parallel lists, paired by position.
        if (skin.vertices.size() != skin.weights.size()) std::abort();
        for (uint32_t index : skin.vertices)
            if (index >= vertices) std::abort();
    }
}

// Walks the frame tree depth first, so the recursion goes as deep as the frames nest.
void check(const XFrame& frame) {
    for (const XMesh& mesh : frame.meshes) check(mesh);
    for (const XFrame& child : frame.children) check(child);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto result = readX(std::span<const uint8_t>(data, size));
    if (!result) {
        // A refusal must come with an error text.
        if (result.error.empty()) std::abort();
        return 0;
    }
    check(result.value->root);
    // Each key takes count values from first on: first 4 and count 3 need at least 7 values. The
    // cast makes the sum in size_t, not in a narrower type that could wrap.
    for (const XAnimationSet& set : result.value->animationSets)
        for (const XAnimation& animation : set.animations)
            for (const auto& part : animation.parts)
                if (auto* key = std::get_if<XAnimationKey>(&part))
                    for (const XAnimationKey::Key& k : key->keys)
                        if (size_t(k.first) + k.count > key->values.size()) std::abort();
    vexil::test::clearTextureNames(*result.value);
    loaders::LoaderMatrices matrices;
    loaders::buildX(*result.value, matrices.lookup("x"), vexil::fuzz::fuzzHints(size), vexil::fuzz::fuzzTextures());
    return 0;
}
