// Reads an X file from its bytes: text, binary or compressed ("tzip", "bzip"), 32 or 64-bit
// floats. Reads the standard templates the loader uses and skips every other; a count that the
// data cannot hold, an index outside its list, nesting deeper than xMaxNesting or a broken
// compressed block is a failure that says what broke. Allocates no more than the bytes can hold.
#pragma once

#include <cstdint>
#include <span>

#include "engine3d/loaders/ReadResult.h"
#include "engine3d/loaders/XFile.h"

namespace vexil::engine3d {

ReadResult<XFile> readX(std::span<const uint8_t> bytes);

}  // namespace vexil::engine3d
