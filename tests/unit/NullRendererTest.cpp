/*
 * Tests that the null renderer colours only the part of the target its clear covers, and that it
 * counts, and on request records, what it is handed. The first test runs one clear per case
 * between beginScene and endScene on a fresh canvas and reads back each pixel. The second drives a
 * counting and a recording renderer through the same calls and compares their counters and lists.
 */
#include "graphics/scene/NullRenderer.h"

#include <gtest/gtest.h>

#include <climits>

#include "graphics/Canvas.h"

namespace vexil::graphics::scene {
namespace {

// A colour clear is the one thing the null renderer puts into the target: within the viewport,
// clipped to the canvas (in 64 bits), and only when colour is cleared.
TEST(NullRenderer, ColourClearsFillTheirViewportOfTheTarget) {
    // The viewport gives x, y, width and height while filled gives left, top, right and bottom:
    // {2, 3, 4, 5} covers x 2 to 5 and y 3 to 7, so it becomes {2, 3, 6, 8}.
    struct Case {
        const char* what;
        Viewport viewport;
        bool color;
        Rect filled;  // empty: nothing
    } cases[] = {
        {"inside", {2, 3, 4, 5}, true, {2, 3, 6, 8}},
        {"depth only", {0, 0, 16, 12}, false, {}},
        {"past the far edges", {10, 8, 100, 100}, true, {10, 8, 16, 12}},
        {"before the near edges", {-4, -4, 6, 6}, true, {0, 0, 2, 2}},
        {"huge", {INT_MAX, INT_MAX, INT_MAX, INT_MAX}, true, {}},
        {"huge size", {1, 1, INT_MAX, INT_MAX}, true, {1, 1, 16, 12}},
    };
    for (const Case& c : cases) {
        auto target = Canvas::create(16, 12, PixelFormat::xrgb8888());
        NullRenderer renderer;
        renderer.beginScene(*target);
        renderer.clear(c.viewport, c.color, 0x336699, true);
        renderer.endScene(*target, c.viewport);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 16; ++x) {
                const bool inside =
                    x >= c.filled.left && x < c.filled.right && y >= c.filled.top && y < c.filled.bottom;
                // The top byte of an xrgb pixel is padding, so only the low 24 bits are compared.
                ASSERT_EQ(target->readPixelFast(x, y) & 0xFFFFFF, inside ? 0x336699u : 0u)
                    << c.what << " at " << x << ", " << y;
            }
    }
}

TEST(NullRenderer, CountsWhatItIsGivenAndRecordsOnlyWhenAsked) {
    auto target = Canvas::create(8, 8, PixelFormat::xrgb8888());
    VertexBuffer buffer{3};
    NullRenderer counting, recording{true};
    for (NullRenderer* renderer : {&counting, &recording}) {
        renderer->beginScene(*target);
        renderer->clear({0, 0, 8, 8}, true, 0, true);
        renderer->draw(DeviceState{}, buffer, 0, 3, 0, 1);
        renderer->draw(DeviceState{}, buffer, 0, 3, 0, 4);
        renderer->endScene(*target, {0, 0, 8, 8});
        EXPECT_EQ(renderer->scenes, 1);
        EXPECT_EQ(renderer->ends, 1);
        EXPECT_EQ(renderer->drawCalls, 2);
        EXPECT_EQ(renderer->triangleCount, 5);
    }
    // The same calls moved this renderer's counters, so the lists stay empty only for want of the
    // flag.
    EXPECT_TRUE(counting.draws.empty() && counting.clears.empty() && counting.ended.empty());
    EXPECT_EQ(recording.draws.size(), 2u);
    EXPECT_EQ(recording.triangles, (std::vector<int>{1, 4}));
    EXPECT_EQ(recording.clears.size(), 1u);
    EXPECT_EQ(recording.ended.size(), 1u);
}

}  // namespace
}  // namespace vexil::graphics::scene
