// Collision masks and the pixel-exact overlap tests.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "graphics/Canvas.h"

namespace vexil::graphics {
namespace {

// Checks that a canvas's one-bit-per-pixel mask follows its pixels, and that the overlap tests
// agree with where those pixels land. A pixel counts as set when its RGB differs from the mask
// colour, and blackCanvas() relies on a new canvas being black, which matches the default mask
// colour. The mask tests call buildCollisionMask() once and then expect later changes to show up;
// the overlap tests call collides() and collidesWithRect() without building a mask first.
std::unique_ptr<Canvas> blackCanvas(int width, int height) {
    return Canvas::create(width, height, PixelFormat::xrgb8888());
}

TEST(CollisionMask, OneBitPerPixelMostSignificantFirstWithBitsPastTheWidthClear) {
    auto canvas = blackCanvas(40, 2);
    // Pixel x sits in word x / 32 at bit 31 - x % 32. Pixels 0 and 31 give 0x80000001, and 32 and
    // 39 give 0x81000000 in the second word.
    for (int x : {0, 31, 32, 39}) canvas->writePixelFast(x, 0, 0xFFFFFFFF);
    canvas->writePixelFast(1, 1, 0xFFFF0000);
    canvas->buildCollisionMask();
    EXPECT_EQ(canvas->maskRowWords(), 2);
    EXPECT_EQ(canvas->collisionMask(), (std::vector<uint32_t>{0x80000001, 0x81000000, 0x40000000, 0}));
    // Pixels compare by RGB only, so the opaque red pixel matches this mask colour.
    canvas->setMaskColor(0x00FF0000);
    // Changing the mask colour updates the mask with no new build. The red pixel at 1,1 becomes
    // the one clear bit, 0xBFFFFFFF, and the second words stop after eight bits because the rows
    // end at pixel 39.
    EXPECT_EQ(canvas->collisionMask(), (std::vector<uint32_t>{0xFFFFFFFF, 0xFF000000, 0xBFFFFFFF, 0xFF000000}));
}

TEST(CollisionMask, DrawingKeepsTheMaskCurrentAndUnlockPicksUpRawWrites) {
    auto canvas = blackCanvas(40, 2);
    canvas->buildCollisionMask();
    canvas->plot(33, 1);
    canvas->rect(0, 0, 2, 1, true);
    EXPECT_EQ(canvas->collisionMask(), (std::vector<uint32_t>{0xC0000000, 0, 0, 0x40000000}));

    canvas->lock();
    canvas->writePixelFast(2, 1, 0xFFFFFFFF);
    // Eight bytes are two 32-bit pixels. The canvas cannot see this write, so the mask can drop
    // their bits just because unlock() looks at the surface again.
    std::memset(canvas->address(0, 0), 0, 8);  // a writer outside the canvas clears two pixels
    canvas->unlock();
    EXPECT_EQ(canvas->collisionMask(), (std::vector<uint32_t>{0, 0, 0x20000000, 0x40000000}));

    auto source = blackCanvas(4, 4);
    source->rect(0, 0, 4, 4, true);
    // The source's upper two rows are clipped away and the lower two cover pixels 36 to 39 of both
    // canvas rows. These are bits 4 to 7 of the second words, 0x0F000000, added to the earlier
    // 0x40000000 in row 1.
    canvas->blit(36, -2, *source, 0, 0, 4, 4, true);
    EXPECT_EQ(canvas->collisionMask(), (std::vector<uint32_t>{0, 0x0F000000, 0x20000000, 0x4F000000}));
}

// One set pixel in each canvas: they collide exactly when the pixels land on the same spot,
// whatever the offset between the canvases' words.
TEST(CanvasOverlap, PixelExactAcrossWordBoundaries) {
    auto wide = blackCanvas(70, 3);
    auto narrow = blackCanvas(40, 2);
    const int widePixel = 37;
    wide->writePixelFast(widePixel, 1, 0xFFFFFFFF);
    for (int narrowPixel : {0, 5, 31, 32, 39}) {
        narrow->clear();
        narrow->writePixel(narrowPixel, 0, 0xFFFFFFFF);
        // The range runs from the narrow canvas lying wholly to the left, at -45 + 40 = -5, to
        // wholly past the right edge at 70, so it passes through every shift between the two
        // canvases' words.
        for (int offset = -45; offset < 75; ++offset) {
            for (int row : {0, 1}) {
                // For example, narrow pixel 32 meets wide pixel 37 at offset 5, and then just with
                // the narrow canvas one row down.
                const bool expected = offset + narrowPixel == widePixel && row == 1;
                EXPECT_EQ(wide->collides(0, 0, *narrow, offset, row), expected)
                    << "narrow pixel " << narrowPixel << " at offset " << offset << " row " << row;
                EXPECT_EQ(narrow->collides(offset, row, *wide, 0, 0), expected);
            }
        }
    }
}

TEST(CanvasOverlap, HandlesMoveTheRectanglesAndDiagonalNeighboursDoNotCollide) {
    auto a = blackCanvas(4, 4);
    a->writePixelFast(3, 3, 0xFFFFFFFF);
    auto b = blackCanvas(4, 4);
    b->writePixelFast(1, 1, 0xFFFFFFFF);
    EXPECT_FALSE(a->collides(0, 0, *b, 3, 3));  // touch at a corner only
    EXPECT_TRUE(a->collides(0, 0, *b, 2, 2));
    b->setHandle(1, 1);
    // The handle moves b back by one, so its pixel lands on 3 - 1 + 1 = 3 and meets a's pixel
    // again.
    EXPECT_TRUE(a->collides(0, 0, *b, 3, 3));
    // The distance between these positions does not fit a 32-bit int; a wrapped difference could
    // look like an overlap.
    EXPECT_FALSE(a->collides(INT_MIN, INT_MIN, *b, INT_MAX, INT_MAX));
    EXPECT_FALSE(a->collides(INT_MAX, 0, *b, INT_MIN, 0));
}

TEST(CanvasOverlap, AgainstARectangle) {
    auto canvas = blackCanvas(40, 2);
    canvas->writePixelFast(33, 1, 0xFFFFFFFF);
    canvas->setHandle(10, 0);
    struct Case {
        int x, y, width, height;
        bool expected;
    };
    // The handle puts the set pixel at 33 - 10 = 23, row 1. A width of 11 from 13 ends exactly on
    // it, while 33 from -10 ends at 22, one short. Zero and negative sizes hit nothing, and
    // INT_MIN + INT_MAX is -1, so that rectangle ends before the canvas.
    const Case cases[] = {
        {23, 1, 1, 1, true},     {13, 0, 11, 2, true},         {24, 0, 100, 100, false},
        {-10, 0, 33, 2, false},  {-100, -100, 300, 300, true}, {23, 0, 1, 1, false},
        {23, 1, 0, 1, false},    {25, 1, -5, 1, false},        {INT_MIN, INT_MIN, INT_MAX, INT_MAX, false},
        {0, 1, INT_MAX, 1, true}};
    for (const Case& c : cases)
        EXPECT_EQ(canvas->collidesWithRect(0, 0, c.x, c.y, c.width, c.height), c.expected)
            << c.x << "," << c.y << " " << c.width << " x " << c.height;
}

}  // namespace
}  // namespace vexil::graphics
