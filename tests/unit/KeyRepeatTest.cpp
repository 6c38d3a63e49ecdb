#include "graphics/KeyRepeat.h"

#include <gtest/gtest.h>

#include <vector>

namespace vexil::graphics {
namespace {

// The repeats of a key pressed at time 0 and held, polled every 20 ms (with an 8 ms late
// start, so polls never land on a repeat's due time): the first after more than 280 ms, then
// one each 40 ms on the fixed grid 280, 320, 360 ... whatever the poll times.
TEST(KeyRepeat, HeldKeyRepeatsAfter280MsThenEvery40MsAtAFixedRate) {
    KeyRepeat repeat;
    repeat.press(30, 'a', 1000);
    std::vector<uint32_t> at;
    for (uint32_t now = 1008; now <= 1500; now += 20)
        if (repeat.repeat(true, now)) at.push_back(now - 1000);
    EXPECT_EQ(at, (std::vector<uint32_t>{288, 328, 368, 408, 448, 488}));
}

TEST(KeyRepeat, ALateFirstPollCatchesUpOneRepeatPerPoll) {
    KeyRepeat repeat;
    repeat.press(30, 'a', 0);
    EXPECT_EQ(repeat.repeat(true, 400), 'a');  // due at 280
    EXPECT_EQ(repeat.repeat(true, 400), 'a');  // due at 320
    EXPECT_EQ(repeat.repeat(true, 400), 'a');  // due at 360
    EXPECT_EQ(repeat.repeat(true, 400), 0);    // 400 is not past 400
}

TEST(KeyRepeat, AReleasedKeyIsForgottenAndANewKeyStartsOver) {
    KeyRepeat repeat;
    EXPECT_EQ(repeat.repeat(true, 5000), 0);  // nothing pressed yet
    repeat.press(30, 'a', 0);
    EXPECT_EQ(repeat.repeat(false, 300), 0);
    EXPECT_EQ(repeat.code(), 0);
    EXPECT_EQ(repeat.repeat(true, 1000), 0);
    repeat.press(48, 'b', 1000);
    EXPECT_EQ(repeat.repeat(true, 1280), 0);
    EXPECT_EQ(repeat.repeat(true, 1281), 'b');
    // The clock wraps around 2^32 without a spurious repeat.
    repeat.press(48, 'b', 0xFFFFFF00u);
    EXPECT_EQ(repeat.repeat(true, 0x10), 0);
    EXPECT_EQ(repeat.repeat(true, 0x20), 'b');
}

}  // namespace
}  // namespace vexil::graphics
