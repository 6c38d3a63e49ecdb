// The compressed body of an X file ("tzip", "bzip"): the body's size, then MSZIP blocks, each
// a deflate stream behind "CK" that may refer back into the block before it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine3d/loaders/ReadResult.h"

namespace vexil::engine3d {

// `data` starts after the 16-byte file header. The result is the body as the header's
// declared size (which counts those 16 bytes) says; no more than deflate can make of `data`.
ReadResult<std::vector<uint8_t>> inflateXBody(std::span<const uint8_t> data);

}  // namespace vexil::engine3d
