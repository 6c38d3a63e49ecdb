// Scaling, resizing, rotating and general 2 x 2 transforms of every frame of an image.
#include <cmath>

#include "graphics/GraphicsState.h"
#include "graphics/ImageCommands.h"

namespace vexil::graphics {

ImageFrame transformedCanvas(Canvas& source, const Matrix2& m, bool filter) {
    source.syncForCpu();
    GraphicsDriver* display = graphicsState().display.get();
    const auto bounds = transformedBounds(source.width(), source.height(), source.handle(), m);
    if (!display || !bounds) return {};
    const uint32_t buffer = display->createCanvas(bounds->width, bounds->height, 0);
    Canvas* target = buffer ? display->canvas(buffer) : nullptr;
    if (!target) return {};
    target->setHandle(bounds->handle.x, bounds->handle.y);
    target->setMaskColor(source.maskColor());
    resampleFrame(source, *target, m, filter);
    return {buffer, target};
}

namespace image_commands {
namespace {

// Replaces every frame by its transform; a frame whose transform is no canvas (a zero or
// non-finite scale, a result past the size limit) stays as it is.
void transform(int32_t image, const Matrix2& m) {
    Image& found = requireImage(image);
    if (found.frames.empty()) frameOf(found, 0);  // debug runs: no frame to transform
    leaveImageBuffers(found);
    GraphicsState& state = graphicsState();
    for (ImageFrame& frame : found.frames) {
        const ImageFrame replacement = transformedCanvas(*frame.canvas, m, state.transformFilter);
        if (!replacement.canvas) continue;
        state.display->freeCanvas(frame.buffer);
        frame = replacement;
    }
}

}  // namespace

void ScaleImage(int32_t image, float xScale, float yScale) { transform(image, {xScale, 0, 0, yScale}); }

void ResizeImage(int32_t image, float width, float height) {
    Canvas* first = firstFrame(image);
    if (!first) return;
    transform(image, {width / float(first->width()), 0, 0, height / float(first->height())});
}

void RotateImage(int32_t image, float angle) {
    const float t = angle * 0.017453292f;
    const float cosine = std::cos(t), sine = std::sin(t);
    transform(image, {cosine, sine, -sine, cosine});
}

void TFormImage(int32_t image, float a, float b, float c, float d) { transform(image, {a, b, c, d}); }

void TFormFilter(int32_t enable) { graphicsState().transformFilter = enable != 0; }

}  // namespace image_commands
}  // namespace vexil::graphics
