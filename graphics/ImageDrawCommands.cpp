// Drawing image frames on the current buffer: whole, by rectangle and tiled, masked or solid.
#include "graphics/GraphicsState.h"
#include "graphics/ImageCommands.h"

namespace vexil::graphics::image_commands {
namespace {

void draw(int32_t image, int32_t x, int32_t y, int32_t frame, bool solid) {
    Canvas* canvas = frameOf(requireImage(image), frame);
    if (!canvas) return;
    requireBuffer(0).blit(x, y, *canvas, 0, 0, canvas->width(), canvas->height(), solid);
}

void drawRect(int32_t image, int32_t x, int32_t y, int32_t rectX, int32_t rectY, int32_t rectWidth, int32_t rectHeight,
              int32_t frame, bool solid) {
    Canvas* canvas = frameOf(requireImage(image), frame);
    if (!canvas) return;
    requireBuffer(0).blit(x, y, *canvas, rectX, rectY, rectWidth, rectHeight, solid);
}

// The first tile position at or before `base` on the grid of `step` through `at`.
int64_t alignToGrid(int64_t base, int64_t at, int64_t step) {
    return at - base >= 0 ? base + (at - base) % step : base + step - (base - at) % step;
}

// Covers the buffer's viewport with tiles on the grid through the place where drawing the frame
// at x, y would put it.
void tile(int32_t image, int32_t x, int32_t y, int32_t frame, bool solid) {
    Canvas* canvas = frameOf(requireImage(image), frame);
    if (!canvas) return;
    Canvas& buffer = requireBuffer(0);
    const Rect viewport = buffer.viewport();
    if (viewport.empty()) return;
    const int64_t w = canvas->width(), h = canvas->height();
    const Point origin = buffer.origin(), handle = canvas->handle();
    const int64_t baseX = alignToGrid(int64_t(viewport.left) - origin.x + handle.x, x, w);
    const int64_t baseY = alignToGrid(int64_t(viewport.top) - origin.y + handle.y, y, h);
    // The blits get buffer places (origin added, handle taken off), which lie within a frame's
    // size of the viewport and so fit an int whatever the origin and handle.
    const int64_t left = baseX + origin.x - handle.x, top = baseY + origin.y - handle.y;
    buffer.setOrigin(0, 0);
    canvas->setHandle(0, 0);
    for (int64_t ty = -h; ty < viewport.height(); ty += h) {
        for (int64_t tx = -w; tx < viewport.width(); tx += w) {
            buffer.blit(int(left + tx), int(top + ty), *canvas, 0, 0, int(w), int(h), solid);
        }
    }
    canvas->setHandle(handle.x, handle.y);
    buffer.setOrigin(origin.x, origin.y);
}

}  // namespace

void DrawImage(int32_t image, int32_t x, int32_t y, int32_t frame) { draw(image, x, y, frame, false); }
void DrawBlock(int32_t image, int32_t x, int32_t y, int32_t frame) { draw(image, x, y, frame, true); }
void TileImage(int32_t image, int32_t x, int32_t y, int32_t frame) { tile(image, x, y, frame, false); }
void TileBlock(int32_t image, int32_t x, int32_t y, int32_t frame) { tile(image, x, y, frame, true); }

void DrawImageRect(int32_t image, int32_t x, int32_t y, int32_t rectX, int32_t rectY, int32_t rectWidth,
                   int32_t rectHeight, int32_t frame) {
    drawRect(image, x, y, rectX, rectY, rectWidth, rectHeight, frame, false);
}
void DrawBlockRect(int32_t image, int32_t x, int32_t y, int32_t rectX, int32_t rectY, int32_t rectWidth,
                   int32_t rectHeight, int32_t frame) {
    drawRect(image, x, y, rectX, rectY, rectWidth, rectHeight, frame, true);
}

}  // namespace vexil::graphics::image_commands
