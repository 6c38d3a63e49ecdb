/*
 * Turns a lightmap's red, green, blue bytes into opaque ARGB texels through a 256-entry gamma
 * table that the caller builds first and passes in.
 */
#include "engine3d/loaders/BspLightmaps.h"

#include <cmath>

namespace vexil::engine3d {

std::array<uint8_t, 256> lightmapGamma(float adjust) {
    std::array<uint8_t, 256> gamma;
    for (int i = 0; i < 256; ++i) {
        // The small factor is 1 / 255. With adjust 0.5, byte 64 gives 255 * sqrt(0.251) = 127.7,
        // stored as 127.
        float level = 255.0f * std::pow(float(i) * 0.003921569f, 1.0f - adjust);
        // Adjustments of 1 and more make powers of 0 infinite or 1: held to the byte's range.
        gamma[size_t(i)] = level >= 255.0f ? 255 : level >= 0.0f ? uint8_t(std::floor(level)) : 0;
    }
    return gamma;
}

std::vector<uint32_t> lightmapTexels(const BspFile& file, size_t index, const std::array<uint8_t, 256>& gamma) {
    std::vector<uint32_t> texels;
    // An index past the last lightmap gives an empty vector.
    if (index >= file.lightmapCount()) return texels;
    const uint8_t* rgb = file.lightmaps.data() + index * kBspLightmapSize;
    texels.resize(kBspLightmapSide * kBspLightmapSide);
    for (auto& texel : texels) {
        texel = 0xff000000u | uint32_t(gamma[rgb[0]]) << 16 | uint32_t(gamma[rgb[1]]) << 8 | gamma[rgb[2]];
        rgb += 3;
    }
    return texels;
}

}  // namespace vexil::engine3d
