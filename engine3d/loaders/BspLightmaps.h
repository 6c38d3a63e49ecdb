// A level's lightmaps as ARGB texels, brightened by the gamma adjustment of the level's load.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine3d/loaders/BspReader.h"

namespace vexil::engine3d {

// gamma[i] = floor(255 * (i / 255)^(1 - adjust)), held within 0..255: 0 leaves bytes as they
// are, 0.5 brightens them.
std::array<uint8_t, 256> lightmapGamma(float adjust);

// Lightmap `index`'s 128 x 128 texels, row by row, opaque, each channel through `gamma`.
std::vector<uint32_t> lightmapTexels(const BspFile& file, size_t index, const std::array<uint8_t, 256>& gamma);

}  // namespace vexil::engine3d
