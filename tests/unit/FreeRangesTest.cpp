#include "graphics/gl/scene/FreeRanges.h"

#include <gtest/gtest.h>

namespace vexil::graphics::scene {
namespace {

TEST(FreeRangesTest, TakesFirstFitAndMergesWhatComesBack) {
    FreeRanges ranges(100);
    EXPECT_EQ(ranges.take(30), 0u);
    EXPECT_EQ(ranges.take(30), 30u);
    EXPECT_EQ(ranges.take(30), 60u);
    EXPECT_EQ(ranges.take(11), std::nullopt);  // 10 left
    EXPECT_EQ(ranges.take(0), std::nullopt);
    ranges.giveBack(0, 30);
    EXPECT_EQ(ranges.take(20), 0u);  // the first range long enough
    EXPECT_EQ(ranges.take(10), 20u);
    ranges.giveBack(30, 30);
    ranges.giveBack(0, 20);
    ranges.giveBack(60, 30);  // merges with 30..60 and the free tail
    EXPECT_EQ(ranges.take(80), std::nullopt);
    ranges.giveBack(20, 10);  // now whole again
    EXPECT_EQ(ranges.freeUnits(), 100u);
    EXPECT_EQ(ranges.take(100), 0u);
    EXPECT_EQ(ranges.freeUnits(), 0u);
}

}  // namespace
}  // namespace vexil::graphics::scene
