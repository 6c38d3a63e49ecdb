// A binary glTF's header and chunk lengths against the file: assimp allocates (and clears) what
// they declare before it reads, so a small file declaring gigabytes would take that memory.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace vexil::engine3d::loaders {

// Empty when the declared total and every chunk lie within the file; else why not.
std::string checkGlbHeader(std::span<const uint8_t> bytes);

}  // namespace vexil::engine3d::loaders
