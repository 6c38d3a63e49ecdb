/*
 * Hands out zeroed blocks of guest memory from free ranges held in two indexes, one by address and
 * one by size, which must always describe the same ranges. Allocation takes the smallest range
 * that is long enough, cuts the aligned block out and puts the leftovers back; a new segment is
 * mapped only when no range fits. Freeing clears the block first and then merges it with its
 * neighbours, so whatever enters the indexes is already zero.
 */
#include "guest/GuestHeap.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace vexil::guest {
namespace {

constexpr uint64_t roundUp(uint64_t value, uint32_t multiple) {
    // The mask works only when `multiple` is a power of two: 17 with 16 gives 32 & ~15 = 32. The
    // 64-bit sum keeps sizes near 4 GiB from wrapping to 0.
    return (value + multiple - 1) & ~uint64_t(multiple - 1);
}

// Freed blocks at least this large give their whole pages back to the system.
constexpr uint32_t kDiscardThreshold = 64u << 10;

}  // namespace

GuestAddr GuestHeap::allocate(uint32_t size, uint32_t alignment) {
    alignment = std::clamp(alignment, kGranule, kPageSize);
    uint64_t needed = roundUp(std::max<uint32_t>(size, 1), kGranule);
    // For 100 bytes aligned to 64, needed is 112 and withSlack 160: a range starting 16 past a
    // boundary loses 48 bytes to alignment and still holds 112.
    uint64_t withSlack = needed + alignment - kGranule;  // any range this long can be aligned
    // This bound also keeps the casts to uint32_t below from cutting off bits.
    if (withSlack > memory_.arenaEnd() - kArenaBase) throw std::bad_alloc();
    // Address 0 sorts before any range of equal size, so this finds the smallest sufficient range,
    // at the lowest address among equals.
    auto fit = freeBySize_.lower_bound({uint32_t(withSlack), 0});
    if (fit == freeBySize_.end()) {
        addSegment(withSlack);
        fit = freeBySize_.lower_bound({uint32_t(withSlack), 0});
    }
    // Copied out, because removing the range destroys the set node that `fit` points to.
    auto [rangeSize, rangeStart] = *fit;
    removeFreeRange(freeByAddress_.find(rangeStart));
    GuestAddr block = GuestAddr(roundUp(rangeStart, alignment));
    if (block > rangeStart) addFreeRange(rangeStart, block - rangeStart);
    uint64_t rangeEnd = uint64_t(rangeStart) + rangeSize;
    if (block + needed < rangeEnd) addFreeRange(GuestAddr(block + needed), uint32_t(rangeEnd - block - needed));
    allocated_.emplace(block, uint32_t(needed));
    // Free memory is kept zero; small blocks are cleared again in case the program wrote to them
    // after freeing them.
    if (needed < kDiscardThreshold) std::memset(memory_.host(block), 0, needed);
    return block;
}

void GuestHeap::free(GuestAddr block) {
    auto found = allocated_.find(block);
    // A second free of the same block also ends here, before anything has changed.
    if (found == allocated_.end()) throw GuestAccessError(block, 0);
    uint32_t size = found->second;
    allocated_.erase(found);
    clear(block, size);
    addFreeRange(block, size);
}

void GuestHeap::clear(GuestAddr block, uint32_t size) {
    if (size < kDiscardThreshold) {
        std::memset(memory_.host(block), 0, size);
        return;
    }
    // The partial pages at both ends may hold neighbouring blocks, so they are cleared by hand and
    // only the whole pages between them are discarded.
    GuestAddr firstPage = GuestAddr(roundUp(block, kPageSize));
    GuestAddr endPage = (block + size) & ~(kPageSize - 1);
    std::memset(memory_.host(block), 0, firstPage - block);
    memory_.discard(firstPage, endPage - firstPage);
    std::memset(memory_.host(endPage), 0, block + size - endPage);
}

void GuestHeap::freeAll() {
    allocated_.clear();
    freeByAddress_.clear();
    freeBySize_.clear();
    // Each segment becomes one free range again. Segments do not merge with each other, since
    // mapArena leaves an unmapped page between regions.
    for (auto [address, size] : segments_) {
        memory_.discard(address, size);
        addFreeRange(address, size);
    }
}

uint32_t GuestHeap::blockSize(GuestAddr block) const {
    auto found = allocated_.find(block);
    return found == allocated_.end() ? 0 : found->second;
}

void GuestHeap::addFreeRange(GuestAddr address, uint32_t size) {
    // Merge with the neighbours on either side, which lie in the same segment when they touch.
    auto next = freeByAddress_.lower_bound(address);
    if (next != freeByAddress_.end() && address + size == next->first) {
        size += next->second;
        // Step on before erasing, which would invalidate `next`; it then still marks the place
        // whose predecessor is the left neighbour.
        next = std::next(next);
        removeFreeRange(std::prev(next));
    }
    if (next != freeByAddress_.begin()) {
        auto previous = std::prev(next);
        if (previous->first + previous->second == address) {
            address = previous->first;
            size += previous->second;
            removeFreeRange(previous);
        }
    }
    freeByAddress_.emplace(address, size);
    freeBySize_.emplace(size, address);
}

void GuestHeap::removeFreeRange(std::map<GuestAddr, uint32_t>::iterator range) {
    freeBySize_.erase({range->second, range->first});
    freeByAddress_.erase(range);
}

void GuestHeap::addSegment(uint64_t atLeast) {
    uint64_t size = std::max<uint64_t>(kSegmentSize, roundUp(atLeast, kPageSize));
    if (size > memory_.arenaEnd() - kArenaBase) throw std::bad_alloc();
    GuestAddr segment = memory_.mapArena(uint32_t(size));
    // `atLeast` already contains the alignment slack, so even this smaller segment satisfies the
    // second lookup in `allocate`.
    if (segment == 0 && size > atLeast) {  // near the end of the arena area: just what is needed
        size = roundUp(atLeast, kPageSize);
        segment = memory_.mapArena(uint32_t(size));
    }
    if (segment == 0) throw std::bad_alloc();
    segments_.emplace_back(segment, uint32_t(size));
    addFreeRange(segment, uint32_t(size));
}

}  // namespace vexil::guest
