// Feeds arbitrary bytes to the level reader and the steps after it: the level build (patches,
// face groups, collision mesh), lightmap texels and the faces a camera draws.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine3d/loaders/BspLevel.h"
#include "engine3d/loaders/BspLightmaps.h"
#include "engine3d/loaders/BspReader.h"
#include "engine3d/loaders/BspVisibleFaces.h"

using namespace vexil::engine3d;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto file = readBsp(std::span<const uint8_t>(data, size));
    if (!file) return 0;
    auto level = buildBspLevel(*file);
    for (const auto& g : level.groups)
        for (const auto& t : g.triangles)
            for (uint16_t v : t)
                if (v >= g.vertices.size()) std::abort();
    for (const auto& t : level.collision.triangles)
        for (uint32_t v : t)
            if (v >= level.collision.vertices.size()) std::abort();
    auto gamma = lightmapGamma(0.5f);
    for (size_t i = 0; i < file->lightmapCount(); ++i) (void)lightmapTexels(*file, i, gamma);

    std::array<Plane, 6> everywhere;
    everywhere.fill({{0, 0, 0}, 1});
    BspDrawList list;
    for (const auto& leaf : level.leaves) {
        if (leaf.box.isEmpty()) continue;
        list.collect(level, leaf.box.centre(), everywhere);
        for (uint32_t g : list.groups())
            for (uint32_t r : list.recordsOf(g))
                if (level.records[r].group != g) std::abort();
        break;
    }
    list.collect(level, Vector(0, 0, 0), everywhere);
    return 0;
}
