// The keys of a 3DS keyframer node in engine space. Rotation keys in the file turn from the
// previous key, so each track accumulates them from the identity; keys past the animation
// length are not kept.
#pragma once

#include <vector>

#include "engine3d/loaders/LoaderConversion.h"
#include "engine3d/loaders/LoaderKey.h"
#include "engine3d/loaders/ThreeDsFile.h"

namespace vexil::engine3d {

std::vector<LoaderKey> threeDsKeys(const ThreeDsNode& node, const LoaderConversion& conversion, int32_t length);

}  // namespace vexil::engine3d
