// The keys of an X AnimationKey in engine space: rotations (exactly 4 values, w x y z),
// scales (3, made positive) and positions (3); keys of other types or sizes are left out.
#pragma once

#include <cstdint>
#include <vector>

#include "engine3d/loaders/LoaderConversion.h"
#include "engine3d/loaders/LoaderKey.h"
#include "engine3d/loaders/XFile.h"

namespace vexil::engine3d {

// Appends the keys to `keys`; `largestTime` grows to the largest time of any key, kept or not.
void appendXKeys(const XAnimationKey& key, const LoaderConversion& conversion, std::vector<LoaderKey>& keys,
                 uint32_t& largestTime);

}  // namespace vexil::engine3d
