// A PLY file's header against the bytes after it: assimp reads every element a header
// declares, one at a time, whether or not the file holds it, so a tiny file declaring a billion
// vertices would keep it busy for minutes. Each element needs at least its smallest encoding:
// in binary the sizes of its scalar properties and of its lists' counts, in text one digit and
// a separator per property (and at least one byte for an element without properties). A
// header without its "end_header" line keeps assimp reading for ever, and one that repeats an
// element makes it write past its buffers: the header must be well-formed (known lines and
// types, each element and each property of an element named once).
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace vexil::engine3d::loaders {

// Empty when the declared elements can fit in the file; else why not.
std::string checkPlyHeader(std::span<const uint8_t> bytes);

}  // namespace vexil::engine3d::loaders
