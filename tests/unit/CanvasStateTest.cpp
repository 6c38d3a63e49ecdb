// Canvas state: colours, viewport, pixel reads and writes, locks and the change counter.
#include <gtest/gtest.h>

#include <climits>

#include "graphics/Canvas.h"

namespace vexil::graphics {
namespace {

// Checks the state a canvas keeps besides its drawn shapes: colours as stored by the format,
// viewport, origin, pixel access, change counter, locks and backup. The tests create small
// canvases, set state and read it back through the accessors. Two kinds of pixel access run
// through them: readPixel(), writePixel() and copyPixel() add the origin, while the Fast forms
// take surface coordinates. Pixel expectations are ARGB values unless the test reads raw bits with
// loadRaw().
TEST(CanvasState, StartsWithTheDocumentedDefaults) {
    auto canvas = Canvas::create(16, 12, PixelFormat::xrgb8888());
    ASSERT_TRUE(canvas);
    EXPECT_EQ(canvas->viewport(), (Rect{0, 0, 16, 12}));
    EXPECT_EQ(canvas->origin(), (Point{0, 0}));
    EXPECT_EQ(canvas->handle(), (Point{0, 0}));
    EXPECT_EQ(canvas->color(), 0xFFFFFFFFu);
    EXPECT_EQ(canvas->clearColor(), 0xFF000000u);
    EXPECT_EQ(canvas->maskColor(), 0xFF000000u);
    EXPECT_EQ(canvas->changeCount(), 0u);
    EXPECT_FALSE(canvas->hasCollisionMask());
    EXPECT_EQ(canvas->readPixelFast(15, 11), 0xFF000000u);
}

TEST(CanvasState, RefusesSizesOutsideTheLimits) {
    // The leading std::pair fixes the element type, which lets the other entries be bare braces.
    // They cover zero, negative and too large sides, for width and height.
    for (auto [width, height] : {std::pair{0, 5}, {5, -1}, {INT_MIN, 1}, {Canvas::kMaxSide + 1, 1}, {1, INT_MAX}})
        EXPECT_FALSE(Canvas::create(width, height, PixelFormat::rgb565())) << width << " x " << height;
    // The limit itself is allowed: kMaxSide passes, and kMaxSide + 1 is refused above.
    EXPECT_TRUE(Canvas::create(Canvas::kMaxSide, 1, PixelFormat::rgb888()));
}

TEST(CanvasState, ColoursAreOpaqueAndReadBackQuantisedToTheSurface) {
    auto rgb565 = Canvas::create(4, 4, PixelFormat::rgb565());
    rgb565->setColor(0xFFFFFF);
    // Red keeps five bits, 255 >> 3 = 31, and reads back as 31 << 3 = 248. colorArgb() below still
    // returns the unreduced colour, made opaque.
    EXPECT_EQ((rgb565->color() >> 16) & 0xFF, 248u);
    EXPECT_EQ(rgb565->colorArgb(), 0xFFFFFFFFu);

    // Bits beyond the red channel are dropped by the conversion; alpha is forced.
    auto xrgb = Canvas::create(4, 4, PixelFormat::xrgb8888());
    // 300 is 0x12C, so the shifted value is 0x012C0000. The extra bit lands in the alpha byte,
    // which is replaced by 0xFF, and red is left with 0x2C.
    xrgb->setColor(300u << 16);
    EXPECT_EQ(xrgb->color(), 0xFF2C0000u);
    auto argb = Canvas::create(4, 4, PixelFormat::argb8888());
    argb->setColor(300u << 16);
    EXPECT_EQ(argb->color(), 0xFF2C0000u);
    argb->setClearColor(0x00123456);
    EXPECT_EQ(argb->clearColor(), 0xFF123456u);

    // The mask colour keeps its alpha and is what reads outside the viewport give.
    EXPECT_EQ(xrgb->readPixel(-1, 0), 0xFF000000u);
    // The default mask colour reads as 0 here because this format stores alpha, whereas the format
    // without alpha reports the same default as opaque black.
    EXPECT_EQ(argb->readPixel(4, 0), 0x00000000u);
    argb->setMaskColor(0x12345678);
    EXPECT_EQ(argb->maskColor(), 0x12345678u);
    EXPECT_EQ(argb->readPixel(0, INT_MAX), 0x12345678u);
}

TEST(CanvasState, ViewportIsTheRectangleIntersectedWithTheSurface) {
    auto canvas = Canvas::create(16, 12, PixelFormat::rgb565());
    canvas->setViewport(-4, 10, 8, 8);
    // setViewport() takes position and size, but Rect holds the edges with right and bottom
    // excluded. The span -4 to 4 is cut to 0 to 4, and 10 to 18 to 10 to 12.
    EXPECT_EQ(canvas->viewport(), (Rect{0, 10, 4, 12}));
    canvas->setViewport(INT_MAX, INT_MAX, INT_MAX, INT_MAX);
    EXPECT_TRUE(canvas->viewport().empty());
    // INT_MIN + INT_MAX is -1, so this rectangle ends left of and above the surface. The call
    // before it has the opposite problem, a right edge beyond the int range.
    canvas->setViewport(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    EXPECT_TRUE(canvas->viewport().empty());
    // A negative width gives an empty viewport; the rectangle is not flipped to extend to the
    // left.
    canvas->setViewport(2, 3, -5, 4);
    EXPECT_TRUE(canvas->viewport().empty());
    canvas->resetViewport();
    EXPECT_EQ(canvas->viewport(), (Rect{0, 0, 16, 12}));
}

TEST(CanvasState, ClippedPixelsUseOriginAndViewportFastPixelsDoNot) {
    auto canvas = Canvas::create(8, 8, PixelFormat::rgb888());
    canvas->setOrigin(2, 3);
    canvas->setViewport(2, 2, 4, 4);
    // The origin moves this to 3,3, which is inside the viewport's 2 to 5, and the fast read
    // confirms the place in surface coordinates.
    canvas->writePixel(1, 0, 0xFF123456);
    EXPECT_EQ(canvas->readPixelFast(3, 3), 0xFF123456u);
    EXPECT_EQ(canvas->readPixel(1, 0), 0xFF123456u);
    canvas->writePixel(-2, -3, 0xFFFFFFFF);  // 0, 0: outside the viewport
    EXPECT_EQ(canvas->readPixelFast(0, 0), 0xFF000000u);
    canvas->writePixelFast(0, 0, 0xFFABCDEF);
    EXPECT_EQ(canvas->readPixelFast(0, 0), 0xFFABCDEFu);
    // The pixel does hold 0xFFABCDEF now, but it lies outside the viewport, so the clipped read
    // returns the mask colour instead.
    EXPECT_EQ(canvas->readPixel(-2, -3), canvas->maskColor());

    // Outside the surface the fast forms do nothing.
    canvas->writePixelFast(8, 0, 0xFFFFFFFF);
    canvas->writePixelFast(-1, 7, 0xFFFFFFFF);
    // Off the surface the fast read gives plain 0, unlike the clipped read, which gives the mask
    // colour.
    EXPECT_EQ(canvas->readPixelFast(8, 0), 0u);
    EXPECT_EQ(canvas->readPixelFast(0, INT_MIN), 0u);
}

TEST(CanvasState, CopyPixelCopiesRawBitsWithoutConversion) {
    auto source = Canvas::create(4, 4, PixelFormat::xrgb8888());
    source->writePixelFast(3, 3, 0xFF112233);
    source->setOrigin(1, 1);
    auto target = Canvas::create(4, 4, PixelFormat::xrgb8888());
    // The source's own origin applies to the source coordinates: 2 + 1 = 3 on both axes, the pixel
    // written above.
    target->copyPixel(0, 0, *source, 2, 2);
    EXPECT_EQ(target->readPixelFast(0, 0), 0xFF112233u);
    target->copyPixel(0, 1, *source, 3, 3);  // 4, 4 in the source: outside, nothing copied
    EXPECT_EQ(target->readPixelFast(0, 1), 0xFF000000u);

    // A 16-bit destination takes the low two bytes of the 32-bit source pixel.
    auto narrow = Canvas::create(4, 4, PixelFormat::rgb565());
    // The fast form ignores the source's origin, so 3,3 is named directly. The result 0x2233 shows
    // that no colour conversion took place: reducing 0x112233 to 5, 6 and 5 bits would give
    // 0x1106.
    narrow->copyPixelFast(1, 1, *source, 3, 3);
    EXPECT_EQ(narrow->format().loadRaw(narrow->address(1, 1)), 0x2233u);
    // A 32-bit destination reads four bytes even from the last pixel of a 16-bit source.
    auto wide = Canvas::create(4, 4, PixelFormat::xrgb8888());
    wide->copyPixelFast(0, 0, *narrow, 3, 3);
    EXPECT_EQ(wide->format().loadRaw(wide->address(0, 0)), 0u);
}

TEST(CanvasState, EveryDrawingOperationCountsAChange) {
    auto canvas = Canvas::create(8, 8, PixelFormat::rgb565());
    uint32_t count = canvas->changeCount();
    // Requires a step of exactly one and then takes the new count as the base, so each operation
    // is measured alone. An operation that counted its parts, such as the four sides of an
    // outline, would fail.
    auto expectChanged = [&](const char* what) {
        EXPECT_EQ(canvas->changeCount(), count + 1) << what;
        count = canvas->changeCount();
    };
    canvas->clear();
    expectChanged("clear");
    canvas->plot(1, 1);
    expectChanged("plot");
    canvas->line(0, 0, 7, 3);
    expectChanged("line");
    canvas->rect(1, 1, 3, 3, false);
    expectChanged("rect");
    canvas->oval(0, 0, 5, 5, true);
    expectChanged("oval");
    canvas->writePixel(2, 2, 0);
    expectChanged("writePixel");
    // The pixel already holds this value from the call before. The counter records the operation,
    // whether or not a pixel ends up different.
    canvas->writePixelFast(2, 2, 0);
    expectChanged("writePixelFast");
    canvas->blit(0, 0, *canvas, 1, 1, 3, 3, true);
    expectChanged("blit");
    canvas->copyPixel(0, 0, *canvas, 1, 1);
    expectChanged("copyPixel");
}

TEST(CanvasState, LocksNestAndBackUpRestoresThePixels) {
    auto canvas = Canvas::create(4, 4, PixelFormat::xrgb8888());
    canvas->lock();
    canvas->lock();
    EXPECT_EQ(canvas->lockCount(), 2);
    canvas->unlock();
    canvas->unlock();
    canvas->unlock();  // one too many: ignored
    // The surplus unlock() must leave the count at 0; at -1 a later lock() would bring it to 0 and
    // the canvas would look unlocked.
    EXPECT_EQ(canvas->lockCount(), 0);

    canvas->writePixelFast(1, 2, 0xFF445566);
    // The backup has to be taken between the write and the clear, as restore() brings back the
    // pixels as they were at this point. Restoring also ends the backup, which isBackedUp() shows
    // afterwards.
    canvas->backUp();
    EXPECT_TRUE(canvas->isBackedUp());
    canvas->clear();
    canvas->restore();
    EXPECT_FALSE(canvas->isBackedUp());
    EXPECT_EQ(canvas->readPixelFast(1, 2), 0xFF445566u);
}

}  // namespace
}  // namespace vexil::graphics
