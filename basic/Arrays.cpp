/*
 * Gives Dim arrays and vectors their cells and takes them back, working on descriptors that stay
 * in guest memory. Dimensioning replaces the upper bounds in a descriptor with running products,
 * so the last scale is the total cell count, and undimensioning reads that scale back to know how
 * much to release. Vectors have no bounds to convert and take their count from the type
 * descriptor. Both paths release the references in the cells before they free the block.
 */
#include "basic/Arrays.h"

#include <algorithm>

#include "basic/BlockRegistry.h"
#include "basic/Objects.h"
#include "basic/Strings.h"
#include "host/Runtime.h"
#include "host/VxEx.h"

namespace vexil::arrays {
namespace {

constexpr uint64_t kMaxCells = 0x3FFFFFFF;  // 4-byte cells in a 32-bit address space

guest::GuestMemory& memory() { return runtime::memory(); }

guest::GuestAddr allocateCells(uint64_t count) {
    if (count > kMaxCells) throw std::bad_alloc();
    // The limit keeps the product within 32 bits: 0x3FFFFFFF cells give 0xFFFFFFFC bytes.
    return blocks::allocate(uint32_t(count * 4));
}

// Cells the block can hold: a descriptor that compiled code overwrote cannot make a release run
// past its block.
uint32_t cellsWithin(guest::GuestAddr cells, uint64_t count) {
    return uint32_t(std::min<uint64_t>(count, blocks::size(cells) / 4));
}

}  // namespace

void releaseCells(guest::GuestAddr cells, uint32_t count, TypeKind kind) {
    if (kind != TypeKind::String && kind != TypeKind::Object) return;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t value = memory().read<uint32_t>(cells + 4 * i);
        if (!value) continue;
        if (kind == TypeKind::String)
            strings::release(strings::fromReference(value));
        else
            objects::release(value);
    }
}

void dimension(guest::GuestAddr array) {
    uint32_t dimensions = memory().read<uint32_t>(array + kDimensions);
    uint64_t total = 1;
    // Bounds 2 and 3 mean 3 and 4 cells: the scales become 3 and 12, and 12 cells are allocated.
    for (uint32_t i = 0; i < dimensions; ++i) {
        guest::GuestAddr scale = array + kScales + 4 * i;
        int64_t cells = int64_t(memory().read<int32_t>(scale)) + 1;
        // A bound of -1 gives zero cells and passes; -2 is the first one refused.
        if (cells < 0) runtimeError("Array index out of bounds");
        // Capping at one above the limit keeps the next product within 64 bits and still fails the
        // check below.
        total = std::min<uint64_t>(total * uint64_t(cells), kMaxCells + 1);
        memory().write(scale, uint32_t(total));
    }
    if (total > kMaxCells) throw std::bad_alloc();
    memory().write(array + kElements, allocateCells(total));
}

void undimension(guest::GuestAddr array) {
    guest::GuestAddr cells = memory().read<uint32_t>(array + kElements);
    if (!cells) return;
    uint32_t dimensions = memory().read<uint32_t>(array + kDimensions);
    uint32_t count = dimensions ? memory().read<uint32_t>(array + kScales + 4 * (dimensions - 1)) : 1;
    releaseCells(cells, cellsWithin(cells, count), TypeKind(memory().read<int32_t>(array + kElementKind)));
    blocks::free(cells);
    // The zero makes a second undimension return early.
    memory().write(array + kElements, uint32_t(0));
}

guest::GuestAddr allocateVector(guest::GuestAddr vectorType) {
    int32_t count = memory().read<int32_t>(vectorType + types::kVectorCount);
    return allocateCells(uint64_t(std::max(count, 0)));
}

void freeVector(guest::GuestAddr cells, guest::GuestAddr vectorType) {
    if (!cells) return;
    uint32_t count = uint32_t(std::max(memory().read<int32_t>(vectorType + types::kVectorCount), 0));
    TypeKind kind = types::kindOf(memory().read<uint32_t>(vectorType + types::kVectorElementType));
    releaseCells(cells, cellsWithin(cells, count), kind);
    blocks::free(cells);
}

}  // namespace vexil::arrays
