// The basic module's block registry: guest memory for objects, Dim arrays and vectors. Blocks
// are zeroed when given out; every block still held returns at the module's destroy step.
#pragma once

#include <cstddef>
#include <cstdint>

#include "guest/GuestAddress.h"

namespace vexil::blocks {

// std::bad_alloc when the guest address space is exhausted.
guest::GuestAddr allocate(uint32_t bytes, uint32_t alignment = 16);
// A block from `allocate`; any other address is a GuestAccessError.
void free(guest::GuestAddr block);
// The usable size of a block, 0 for an address that is not one.
uint32_t size(guest::GuestAddr block);
void freeAll();
size_t count();

}  // namespace vexil::blocks
