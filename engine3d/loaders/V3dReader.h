// The reader of native model files: a tree of chunks, each an ASCII tag and a length, read with
// a stack of chunk ends so that unknown chunks and unknown trailing fields are skipped whole.
// Bounded: every chunk must lie inside its parent, every field inside its chunk, every index
// must name something read before it; anything else is a clear failure, never a read outside
// the bytes, and nothing is allocated beyond what the bytes hold.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine3d/loaders/V3dFile.h"

namespace vexil::engine3d::loaders {

// Nodes nest at most this deep.
inline constexpr int kV3dMaxNodeDepth = 256;

// The file's contents, or nothing with the reason in `error` (when given).
std::optional<V3dFile> readV3d(std::span<const uint8_t> bytes, std::string* error = nullptr);

}  // namespace vexil::engine3d::loaders
