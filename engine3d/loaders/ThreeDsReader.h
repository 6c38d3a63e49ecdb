// Reads a 3D Studio file from its bytes. Every chunk must lie within its parent, every count
// within its chunk and every index within the list it names; anything else is a failure that
// says which chunk broke the rule. Allocates no more than the bytes can hold.
#pragma once

#include <cstdint>
#include <span>

#include "engine3d/loaders/ReadResult.h"
#include "engine3d/loaders/ThreeDsFile.h"

namespace vexil::engine3d {

ReadResult<ThreeDsFile> readThreeDs(std::span<const uint8_t> bytes);

}  // namespace vexil::engine3d
