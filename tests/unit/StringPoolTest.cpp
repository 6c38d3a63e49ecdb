/*
 * A string pool is exercised through allocation, release and lookup by reference, with its block
 * and active counts showing what it holds. Objects come from blocks of kBlockSize and are reused
 * before a new block is added. A reference finds its string only while that string is live, even
 * after the same object has been given out again.
 */
#include <gtest/gtest.h>

#include <vector>

#include "basic/StringPool.h"

using vexil::StringPool;
using vexil::vxStr;

TEST(StringPool, GrowsByBlocksAndReusesReleasedObjects) {
    StringPool pool;
    EXPECT_EQ(pool.blockCount(), 0u);
    std::vector<vxStr*> strings;
    for (uint32_t i = 0; i < StringPool::kBlockSize; ++i) strings.push_back(pool.allocate("x"));
    EXPECT_EQ(pool.blockCount(), 1u);
    // The first block's 512 objects are all in use, so this one needs a second block.
    strings.push_back(pool.allocate("513th"));
    EXPECT_EQ(pool.blockCount(), 2u);
    EXPECT_EQ(pool.activeCount(), 513u);

    for (vxStr* string : strings) pool.release(string);
    EXPECT_EQ(pool.activeCount(), 0u);
    // 1024 strings fill both blocks exactly; a third would mean that released objects were lost.
    for (uint32_t i = 0; i < 2 * StringPool::kBlockSize; ++i) pool.allocate("again");
    EXPECT_EQ(pool.blockCount(), 2u);
    EXPECT_EQ(pool.activeCount(), 2 * StringPool::kBlockSize);
}

TEST(StringPool, ReleasedObjectsWaitBehindOtherFreeOnes) {
    StringPool pool;
    vxStr* first = pool.allocate("a");
    pool.release(first);
    // After one release 511 other objects are still free, and all of them are handed out before
    // the released one returns. The long wait delays the moment a stale pointer meets a new
    // string.
    for (uint32_t i = 1; i < StringPool::kBlockSize; ++i) ASSERT_NE(pool.allocate("b"), first);
    EXPECT_EQ(pool.allocate("c"), first);
    EXPECT_EQ(pool.blockCount(), 1u);
}

TEST(StringPool, ReferencesOfLiveStringsOnly) {
    StringPool pool;
    // The explicit length keeps the null inside the text, so all three characters must survive.
    vxStr* string = pool.allocate(std::string_view("a\0b", 3));
    uint32_t reference = pool.referenceOf(string);
    EXPECT_NE(reference, 0u);
    EXPECT_EQ(pool.find(reference), string);
    EXPECT_EQ(pool.find(reference)->text.size(), 3u);
    // Includes near misses: the valid reference plus one, and the same reference with its top bit
    // flipped.
    for (uint32_t bogus : {0u, 1u, 12345u, reference + 1, reference ^ 0x80000000u, 0xFFFFFFFFu})
        EXPECT_EQ(pool.find(bogus), nullptr) << bogus;
    pool.release(string);
    EXPECT_EQ(pool.find(reference), nullptr);
}

// Billions of strings over a run reuse the same objects: references never run out, and a
// stale one stays detected until its object's generation comes round again.
TEST(StringPool, ReferencesSurviveManyReuses) {
    StringPool pool;
    // Stays live throughout, leaving 511 objects of the block to take turns.
    vxStr* kept = pool.allocate("kept");
    uint32_t keptReference = pool.referenceOf(kept);
    uint32_t stale = pool.referenceOf(pool.allocate("stale"));
    pool.release(pool.find(stale));
    for (int i = 0; i < 1'000'000; ++i) {
        vxStr* string = pool.allocate("temporary");
        uint32_t reference = pool.referenceOf(string);
        ASSERT_NE(reference, 0u);
        ASSERT_EQ(pool.find(reference), string);
        // The stale reference's object comes back every 511 allocations, with a new generation.
        if (i < 100'000) {
            ASSERT_EQ(pool.find(stale), nullptr) << "after " << i << " allocations";
        }
        pool.release(string);
        ASSERT_EQ(pool.find(reference), nullptr);
    }
    EXPECT_EQ(pool.blockCount(), 1u);
    EXPECT_EQ(pool.activeCount(), 1u);
    EXPECT_EQ(pool.find(keptReference), kept);
    EXPECT_EQ(kept->text, "kept");
}

TEST(StringPool, ReleaseAllFreesBlocksAndResetStartsOver) {
    StringPool pool;
    // With the one below this makes 601 strings, enough for two blocks.
    for (int i = 0; i < 600; ++i) pool.allocate(std::string(100, 'x'));
    uint32_t reference = pool.referenceOf(pool.allocate("last"));
    pool.releaseAll();
    EXPECT_EQ(pool.activeCount(), 0u);
    EXPECT_EQ(pool.blockCount(), 0u);
    // The lookup must also cope with a reference whose block is gone.
    EXPECT_EQ(pool.find(reference), nullptr);

    pool.allocate("leftover");
    // Called with a string still live: reset drops it, and the pool can be used again straight
    // away.
    pool.reset();
    EXPECT_EQ(pool.activeCount(), 0u);
    EXPECT_EQ(pool.blockCount(), 0u);
    EXPECT_EQ(pool.allocate("new")->text, "new");
}
