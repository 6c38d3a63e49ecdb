// Dim arrays and vectors: 4-byte cells in blocks of the block registry, described by data that
// compiled code owns (vxArray descriptors and vector type descriptors).
#pragma once

#include <cstdint>

#include "basic/TypeDescriptors.h"
#include "guest/GuestAddress.h"

namespace vexil::arrays {

// vxArray: elements, element kind, dimension count, then one scale per dimension.
constexpr uint32_t kElements = 0;
constexpr uint32_t kElementKind = 4;
constexpr uint32_t kDimensions = 8;
constexpr uint32_t kScales = 12;

// Turns the declared upper bounds into scales and allocates the zeroed cells.
void dimension(guest::GuestAddr array);
// Releases what the cells hold and frees them; nothing when the array is not dimensioned.
void undimension(guest::GuestAddr array);

guest::GuestAddr allocateVector(guest::GuestAddr vectorType);
// Releases what the cells hold and frees them; 0 is ignored.
void freeVector(guest::GuestAddr cells, guest::GuestAddr vectorType);

// Releases the strings or objects held by `count` cells from `cells`; other kinds hold nothing.
void releaseCells(guest::GuestAddr cells, uint32_t count, TypeKind kind);

}  // namespace vexil::arrays
