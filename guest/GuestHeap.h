// A general allocator over guest memory: zeroed blocks that program code can read and write,
// carved from large arena segments and given back by `free` or all at once by `freeAll`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "guest/GuestMemory.h"

namespace vexil::guest {

class GuestHeap {
public:
    static constexpr uint32_t kGranule = 16;
    static constexpr uint32_t kSegmentSize = 64u << 20;

    explicit GuestHeap(GuestMemory& memory) : memory_(memory) {}
    GuestHeap(const GuestHeap&) = delete;
    GuestHeap& operator=(const GuestHeap&) = delete;

    // A zeroed block of at least `size` bytes (0 counts as 1) aligned to `alignment`, a power of
    // two from 16 to the page size. std::bad_alloc when the guest address space is exhausted.
    GuestAddr allocate(uint32_t size, uint32_t alignment = kGranule);
    // Gives back a block from `allocate`; any other address is a GuestAccessError.
    void free(GuestAddr block);
    // Gives back every block; the segments stay mapped for reuse, their pages released.
    void freeAll();

    // The usable size of a live block, or 0 when `block` is not one.
    uint32_t blockSize(GuestAddr block) const;
    size_t liveBlocks() const { return allocated_.size(); }

private:
    // Free ranges are always zero, so blocks are handed out without clearing them.
    void clear(GuestAddr block, uint32_t size);
    void addFreeRange(GuestAddr address, uint32_t size);
    void removeFreeRange(std::map<GuestAddr, uint32_t>::iterator range);
    void addSegment(uint64_t atLeast);

    GuestMemory& memory_;
    std::map<GuestAddr, uint32_t> freeByAddress_;
    std::set<std::pair<uint32_t, GuestAddr>> freeBySize_;
    std::unordered_map<GuestAddr, uint32_t> allocated_;
    std::vector<std::pair<GuestAddr, uint32_t>> segments_;
};

}  // namespace vexil::guest
