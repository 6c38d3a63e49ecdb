// Bounds of transformed frames: outward rounding, the kept handle, and matrices that give no
// canvas.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "graphics/ImageTransform.h"

namespace vexil::graphics {
namespace {

TEST(ImageTransform, BoundsRoundOutwardAndKeepTheHandlesImagePoint) {
    // Scaling by 2 about the handle 1, 1 of a 3 x 2 frame.
    auto scaled = transformedBounds(3, 2, {1, 1}, {2, 0, 0, 2});
    ASSERT_TRUE(scaled);
    EXPECT_EQ(scaled->width, 6);
    EXPECT_EQ(scaled->height, 4);
    EXPECT_EQ(scaled->handle, (Point{2, 2}));
    // Half a pixel either side rounds out to whole pixels.
    auto half = transformedBounds(3, 3, {0, 0}, {0.5f, 0, 0, 0.5f});
    ASSERT_TRUE(half);
    EXPECT_EQ(half->width, 2);
    EXPECT_EQ(half->handle, (Point{0, 0}));
    // A mirror puts the frame left of its handle.
    auto mirrored = transformedBounds(4, 1, {0, 0}, {-1, 0, 0, 1});
    ASSERT_TRUE(mirrored);
    EXPECT_EQ(mirrored->width, 4);
    EXPECT_EQ(mirrored->handle, (Point{4, 0}));
}

TEST(ImageTransform, MatricesThatGiveNoCanvas) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const Matrix2 cases[] = {
        {0, 0, 0, 1},          // no width
        {1, 2, 2, 4},          // singular
        {nan, 0, 0, 1},        // not a number
        {inf, 0, 0, 1},        // infinite
        {1e6f, 0, 0, 1},       // past the side limit
        {1e30f, 0, 0, 1e30f},  // far past it
    };
    for (const Matrix2& m : cases) {
        EXPECT_FALSE(transformedBounds(8, 8, {0, 0}, m)) << m.a << " " << m.b << " " << m.c << " " << m.d;
    }
}

}  // namespace
}  // namespace vexil::graphics
