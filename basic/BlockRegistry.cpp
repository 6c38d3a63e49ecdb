/*
 * Forwards the block operations to a single guest heap over the runtime's memory; the heap is
 * built at the first operation, so that memory is not requested during static initialisation of
 * this code.
 */
#include "basic/BlockRegistry.h"

#include "guest/GuestHeap.h"
#include "host/Runtime.h"

namespace vexil::blocks {
namespace {

guest::GuestHeap& heap() {
    static guest::GuestHeap heap(runtime::memory());
    return heap;
}

}  // namespace

guest::GuestAddr allocate(uint32_t bytes, uint32_t alignment) { return heap().allocate(bytes, alignment); }
void free(guest::GuestAddr block) { heap().free(block); }
uint32_t size(guest::GuestAddr block) { return heap().blockSize(block); }
void freeAll() { heap().freeAll(); }
size_t count() { return heap().liveBlocks(); }

}  // namespace vexil::blocks
