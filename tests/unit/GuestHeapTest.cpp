/*
 * Checks the guest heap by the addresses it hands out in an emulated CPU's memory. Each test
 * starts with a fresh CPU and an empty heap. A block that comes back where an earlier one lay
 * shows reuse, and bytes written through cpu.memory() before the free show that the heap clears
 * them again. Bad frees must throw GuestAccessError, and requests that cannot fit std::bad_alloc.
 */
#include "guest/GuestHeap.h"

#include <gtest/gtest.h>

#include <new>
#include <set>

#include "guest/emulated/EmulatedCpu.h"

namespace vexil::guest {
namespace {

class GuestHeapTest : public ::testing::Test {
protected:
    // Declared before the heap, which is built on this CPU's memory and must be destroyed first.
    EmulatedCpu cpu;
    GuestHeap heap{cpu.memory()};
};

TEST_F(GuestHeapTest, BlocksAreZeroedAlignedDisjointAndWritableByTheProgram) {
    std::set<GuestAddr> seen;
    GuestAddr previousEnd = 0;
    // A request for 0 bytes still gets a block of its own, with at least one usable byte.
    for (uint32_t size : {1u, 16u, 17u, 100u, 4096u, 0u}) {
        GuestAddr block = heap.allocate(size);
        EXPECT_EQ(block % GuestHeap::kGranule, 0u);
        EXPECT_GE(block, kArenaBase);
        EXPECT_GE(block, previousEnd);
        previousEnd = block + heap.blockSize(block);
        EXPECT_GE(heap.blockSize(block), std::max(size, 1u));
        EXPECT_TRUE(cpu.memory().writable(block, heap.blockSize(block)));
        for (uint8_t byte : cpu.memory().readBytes(block, heap.blockSize(block))) ASSERT_EQ(byte, 0);
        cpu.memory().write<uint32_t>(block, 0xFFFFFFFF);
        seen.insert(block);
    }
    EXPECT_EQ(seen.size(), 6u);
    GuestAddr page = heap.allocate(100, kPageSize);
    EXPECT_EQ(page % kPageSize, 0u);
}

TEST_F(GuestHeapTest, FreedMemoryIsReusedZeroedAndNeighboursMerge) {
    GuestAddr a = heap.allocate(64), b = heap.allocate(64), c = heap.allocate(64);
    cpu.memory().write<uint32_t>(b, 7);
    heap.free(a);
    heap.free(b);
    GuestAddr merged = heap.allocate(128);  // fits only where a and b were
    EXPECT_EQ(merged, a);
    EXPECT_EQ(cpu.memory().read<uint32_t>(a + 64), 0u);
    EXPECT_EQ(heap.liveBlocks(), 2u);
    heap.free(c);
    heap.free(merged);
    EXPECT_EQ(heap.liveBlocks(), 0u);
}

TEST_F(GuestHeapTest, UnknownAndTwiceFreedBlocksAreAccessErrors) {
    GuestAddr block = heap.allocate(32);
    // An address inside a live block is refused too: only the start that allocate() returned can
    // be freed.
    EXPECT_THROW(heap.free(block + 16), GuestAccessError);
    heap.free(block);
    EXPECT_THROW(heap.free(block), GuestAccessError);
    EXPECT_EQ(heap.blockSize(block), 0u);
}

TEST_F(GuestHeapTest, LargeBlocksGetSegmentsOfTheirOwnAndFreeAllKeepsThemForReuse) {
    GuestAddr small = heap.allocate(16);
    GuestAddr large = heap.allocate(GuestHeap::kSegmentSize + 1);
    EXPECT_GE(heap.blockSize(large), GuestHeap::kSegmentSize + 1);
    cpu.memory().write<uint32_t>(small, 1);
    heap.freeAll();
    EXPECT_EQ(heap.liveBlocks(), 0u);
    EXPECT_EQ(heap.allocate(16), small);
    EXPECT_EQ(cpu.memory().read<uint32_t>(small), 0u);
}

TEST_F(GuestHeapTest, SizesBeyondTheAddressSpaceAreOutOfMemory) {
    EXPECT_THROW(heap.allocate(0xFFFFFFF0u), std::bad_alloc);
    // Leaves at most 64 MiB of the arena, so 128 MiB cannot fit until this block is freed.
    GuestAddr nearlyAll = heap.allocate(kArenaEnd - kArenaBase - (64u << 20));
    EXPECT_THROW(heap.allocate(128u << 20), std::bad_alloc);
    heap.free(nearlyAll);
    EXPECT_EQ(heap.allocate(128u << 20), nearlyAll);
}

}  // namespace
}  // namespace vexil::guest
