// Rectangle and pixel-exact overlap tests of image frames.
#include "graphics/ImageCommands.h"

namespace vexil::graphics::image_commands {
namespace {

// The rectangle a canvas covers when placed at x, y (its handle taken off).
struct Placed {
    // Right and bottom lie one past the last pixel. 64 bits hold any int32_t position plus a size
    // without overflow.
    int64_t left, top, right, bottom;
};

// A 16 x 16 canvas with handle (8, 8) placed at (100, 50) covers 92 to 108 across and 42 to 58
// down.
Placed placed(const Canvas& canvas, int32_t x, int32_t y) {
    const int64_t left = int64_t(x) - canvas.handle().x, top = int64_t(y) - canvas.handle().y;
    return {left, top, left + canvas.width(), top + canvas.height()};
}

// The comparisons are strict, so rectangles that only touch don't overlap: 0 to 10 and 10 to 20
// give false.
bool overlap(const Placed& a, const Placed& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

Placed rectangle(int32_t x, int32_t y, int32_t width, int32_t height) {
    return {x, y, int64_t(x) + width, int64_t(y) + height};
}

}  // namespace

// Compares the whole rectangles of both first frames, whatever their pixels hold. An image without
// frames gives 0, or an error in debug runs.
int32_t ImagesOverlap(int32_t image1, int32_t x1, int32_t y1, int32_t image2, int32_t x2, int32_t y2) {
    const Canvas* first = firstFrame(image1);
    const Canvas* second = firstFrame(image2);
    return first && second && overlap(placed(*first, x1, y1), placed(*second, x2, y2));
}

// The positions go to the canvas as given; the handles are not taken off here as placed does.
int32_t ImagesCollide(int32_t image1, int32_t x1, int32_t y1, int32_t frame1, int32_t image2, int32_t x2, int32_t y2,
                      int32_t frame2) {
    Canvas* first = frameOf(requireImage(image1), frame1);
    Canvas* second = frameOf(requireImage(image2), frame2);
    return first && second && first->collides(x1, y1, *second, x2, y2);
}

int32_t RectsOverlap(int32_t x1, int32_t y1, int32_t width1, int32_t height1, int32_t x2, int32_t y2, int32_t width2,
                     int32_t height2) {
    return overlap(rectangle(x1, y1, width1, height1), rectangle(x2, y2, width2, height2));
}

int32_t ImageRectOverlap(int32_t image, int32_t x, int32_t y, int32_t rectX, int32_t rectY, int32_t rectWidth,
                         int32_t rectHeight) {
    const Canvas* canvas = firstFrame(image);
    return canvas && overlap(placed(*canvas, x, y), rectangle(rectX, rectY, rectWidth, rectHeight));
}

// Tests the frame asked for, where ImageRectOverlap uses the first one.
int32_t ImageRectCollide(int32_t image, int32_t x, int32_t y, int32_t frame, int32_t rectX, int32_t rectY,
                         int32_t rectWidth, int32_t rectHeight) {
    Canvas* canvas = frameOf(requireImage(image), frame);
    return canvas && canvas->collidesWithRect(x, y, rectX, rectY, rectWidth, rectHeight);
}

}  // namespace vexil::graphics::image_commands
