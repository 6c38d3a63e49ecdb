// The MD2 animation state: modes, ranges, start times, transitions and times past the range.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine3d/kinds/Md2Animation.h"

using vexil::engine3d::Md2Animation;

namespace {

TEST(Md2Animation, LoopShowsEveryFrameButTheLastAndWrapsByTheLength) {
    Md2Animation a(20);
    a.start(Md2Animation::kLoop, 1, 0, 10, 0);
    for (int step = 1; step <= 25; ++step) {
        a.update(0.5f);
        SCOPED_TRACE(step);
        EXPECT_NE(a.frameA(), 10);
        EXPECT_NE(a.frameB(), 10);
        EXPECT_FLOAT_EQ(a.time(), std::fmod(0.5f * float(step), 10.0f));
    }
    // Time 9.5 blends frame 9 into frame 0.
    a.start(Md2Animation::kLoop, 1, 0, 10, 0);
    a.update(9.5f);
    EXPECT_EQ(a.frameA(), 9);
    EXPECT_EQ(a.frameB(), 0);
    EXPECT_FLOAT_EQ(a.blend(), 0.5f);
    EXPECT_TRUE(a.animating());
}

TEST(Md2Animation, PingPongReflectsTheOvershootAtBothEnds) {
    Md2Animation a(20);
    a.start(Md2Animation::kPingPong, 1, 0, 10, 0);
    a.update(10.5f);
    EXPECT_FLOAT_EQ(a.time(), 9.5f);
    EXPECT_FLOAT_EQ(a.speed(), -1);
    EXPECT_EQ(a.frameA(), 9);
    EXPECT_EQ(a.frameB(), 10);
    a.update(10);
    EXPECT_FLOAT_EQ(a.time(), 0.5f);
    EXPECT_FLOAT_EQ(a.speed(), 1);
}

TEST(Md2Animation, OneShotStopsAtTheEnd) {
    Md2Animation a(11);
    a.start(Md2Animation::kOneShot, 1, 0, 10, 0);
    for (int i = 0; i < 10; ++i) a.update(1);
    EXPECT_FALSE(a.animating());
    EXPECT_FLOAT_EQ(a.time(), 10);
    // The last frame of the file, and no frame past it.
    EXPECT_EQ(a.frameA(), 10);
    EXPECT_EQ(a.frameB(), 10);
    // Backwards it stops at the first frame.
    a.start(Md2Animation::kOneShot, -2, 3, 8, 0);
    a.update(3);
    EXPECT_FALSE(a.animating());
    EXPECT_FLOAT_EQ(a.time(), 3);
}

TEST(Md2Animation, StartTimeRangeAndStillFrames) {
    struct Case {
        int mode;
        float speed;
        int first, last;
        float time;
        bool animating;
    } cases[] = {
        {Md2Animation::kLoop, -1, 2, 8, 2, true},      // loops start at first whatever the speed
        {Md2Animation::kPingPong, -1, 2, 8, 8, true},  // a negative speed starts the others at last
        {Md2Animation::kOneShot, -1, 2, 8, 8, true},
        {Md2Animation::kOneShot, 1, 8, 2, 2, true},    // a reversed range is exchanged
        {Md2Animation::kLoop, 1, -5, 100, 0, true},    // and held to the file's frames 0 .. 19
        {Md2Animation::kLoop, 0, 2, 8, 2, false},      // speed 0 shows one frame
        {Md2Animation::kPingPong, 1, 6, 6, 6, false},  // so does a range of one frame
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.mode << " " << c.speed << " " << c.first << ".." << c.last);
        Md2Animation a(20);
        a.start(c.mode, c.speed, c.first, c.last, 0);
        EXPECT_FLOAT_EQ(a.time(), c.time);
        EXPECT_EQ(a.animating(), c.animating);
        EXPECT_LE(a.last(), 19);
        EXPECT_GE(a.first(), 0);
        if (!c.animating) {
            EXPECT_EQ(a.frameA(), int(c.time));
            EXPECT_EQ(a.frameB(), int(c.time));
            a.update(1);
            EXPECT_FLOAT_EQ(a.time(), c.time);
        }
    }
}

TEST(Md2Animation, TransitionHoldsTheTimeUntilItEnds) {
    Md2Animation a(20);
    a.start(Md2Animation::kLoop, 1, 4, 9, 10);
    EXPECT_TRUE(a.inTransition());
    for (int i = 0; i < 9; ++i) {
        a.update(1);
        EXPECT_FLOAT_EQ(a.time(), 4);
        EXPECT_TRUE(a.inTransition());
    }
    a.update(1);
    EXPECT_FALSE(a.inTransition());
    EXPECT_FLOAT_EQ(a.time(), 5);
    // A transition into a still frame counts as animating until it ends.
    a.start(Md2Animation::kLoop, 0, 3, 3, 2);
    EXPECT_TRUE(a.animating());
    a.update(1);
    a.update(1);
    EXPECT_FALSE(a.animating());
    EXPECT_EQ(a.frameA(), 3);
}

TEST(Md2Animation, TimesFarPastTheRangeNeverShowFramesOutsideIt) {
    for (int mode : {Md2Animation::kLoop, Md2Animation::kPingPong, Md2Animation::kOneShot}) {
        for (float elapsed :
             {100.0f, -100.0f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
            SCOPED_TRACE(::testing::Message() << mode << " " << elapsed);
            Md2Animation a(11);
            a.start(mode, 1, 0, 10, 0);
            a.update(elapsed);
            EXPECT_GE(a.frameA(), 0);
            EXPECT_LE(a.frameA(), 10);
            EXPECT_GE(a.frameB(), 0);
            EXPECT_LE(a.frameB(), 10);
            EXPECT_GE(a.blend(), 0);
            EXPECT_LE(a.blend(), 1);
        }
    }
}

}  // namespace
