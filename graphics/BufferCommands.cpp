// Buffers by handle: choosing the current one, saving, locking and pixel access.
#include "basic/StringArgument.h"
#include "graphics/GraphicsState.h"
#include "graphics/ImageCommands.h"
#include "host/Registrar.h"
#include "host/VxEx.h"
#include "platform/LoadAttempt.h"
#include "sys/WindowsPaths.h"

namespace vexil::graphics {
namespace {

// A handle of 0 selects the current buffer again, which still resets its origin, its viewport and
// the text cursor.
void SetBuffer(int32_t buffer) { selectBuffer(buffer); }
int32_t GraphicsBuffer() { return int32_t(graphicsState().currentBuffer); }

// Loads the file, resamples it to the buffer's size and copies it over the whole buffer.
int32_t LoadBuffer(int32_t buffer, vxStr* file) {
    StringArgument fileName(file);
    Canvas& canvas = requireBuffer(buffer);
    // requireBuffer finds a canvas only through a non-null display, so the pointer can be
    // dereferenced here. The handle is also checked before any file is loaded.
    GraphicsDriver& display = *graphicsState().display;
    LoadAttempt attempt("LoadBuffer", fileName.text());
    const uint32_t loaded = loadCanvas(fileName.str(), 0);
    Canvas* image = loaded ? display.canvas(loaded) : nullptr;
    if (!image) return attempt.failed();
    // The axes scale independently, so the picture's proportions are not kept: a 400 x 200 image
    // loaded into an 800 x 600 buffer is scaled by 2 across and 3 down.
    const Matrix2 scale{float(canvas.width()) / float(image->width()), 0, 0,
                        float(canvas.height()) / float(image->height())};
    const ImageFrame resampled = transformedCanvas(*image, scale, graphicsState().transformFilter);
    // Freed before the result is checked, so the loaded image is released whether or not the
    // resampling worked; `image` must not be used from here on.
    display.freeCanvas(loaded);
    if (!resampled.canvas) return 0;
    // The program's own origin is put aside so that 0, 0 means the buffer's corner during the
    // copy, and is put back afterwards.
    const Point origin = canvas.origin();
    canvas.setOrigin(0, 0);
    canvas.blit(0, 0, *resampled.canvas, 0, 0, resampled.canvas->width(), resampled.canvas->height(), true);
    canvas.setOrigin(origin.x, origin.y);
    display.freeCanvas(resampled.buffer);
    return 1;
}

int32_t SaveBuffer(int32_t buffer, vxStr* file) {
    StringArgument fileName(file);
    Canvas& canvas = requireBuffer(buffer);
    // saveBmp syncs the canvas itself, so no sync is needed here; its bool reaches the program as
    // 1 or 0.
    return saveBmp(canvas, sys::resolvePath(fileName.text()));
}

void LockBuffer(int32_t buffer) { requireBuffer(buffer).lock(); }
void UnlockBuffer(int32_t buffer) { requireBuffer(buffer).unlock(); }

// The unsigned pixel is returned as a signed integer, so one with its top byte at 255 is negative:
// 0xFF000000 reads as -16777216.
int32_t ReadPixel(int32_t x, int32_t y, int32_t buffer) { return int32_t(requireBuffer(buffer).readPixel(x, y)); }
void WritePixel(int32_t x, int32_t y, int32_t argb, int32_t buffer) {
    requireBuffer(buffer).writePixel(x, y, uint32_t(argb));
}
// The fast forms skip clipping, not the sync point: a render the GPU made since the last lock
// is read, and never overwrites, what they touch.
int32_t ReadPixelFast(int32_t x, int32_t y, int32_t buffer) {
    Canvas& canvas = requireBuffer(buffer);
    canvas.syncForCpu();
    return int32_t(canvas.readPixelFast(x, y));
}
void WritePixelFast(int32_t x, int32_t y, int32_t argb, int32_t buffer) {
    Canvas& canvas = requireBuffer(buffer);
    canvas.syncForCpu();
    canvas.writePixelFast(x, y, uint32_t(argb));
}

// A source handle of 0 also means the current buffer, although only the destination has a default
// in the command's signature.
void CopyPixel(int32_t sourceX, int32_t sourceY, int32_t sourceBuffer, int32_t x, int32_t y, int32_t buffer) {
    Canvas& source = requireBuffer(sourceBuffer);
    requireBuffer(buffer).copyPixel(x, y, source, sourceX, sourceY);
}
void CopyPixelFast(int32_t sourceX, int32_t sourceY, int32_t sourceBuffer, int32_t x, int32_t y, int32_t buffer) {
    Canvas& source = requireBuffer(sourceBuffer);
    Canvas& target = requireBuffer(buffer);
    source.syncForCpu();
    target.syncForCpu();
    target.copyPixelFast(x, y, source, sourceX, sourceY);
}

}  // namespace

// Buffers are handles in every mode: an unknown one is an error, never a memory access.
Canvas& requireBuffer(int32_t buffer) {
    GraphicsState& state = graphicsState();
    // 0 is resolved first, so an error reports the handle actually looked up. The current handle
    // gets the same lookup as any other, since its canvas may be gone.
    const uint32_t handle = buffer == 0 ? state.currentBuffer : uint32_t(buffer);
    Canvas* canvas = state.display ? state.display->canvas(handle) : nullptr;
    // handleError must not return for a missing canvas, because the next line dereferences the
    // pointer.
    if (!canvas) handleError("Buffer does not exist", handle);
    return *canvas;
}

void selectBuffer(int32_t buffer) {
    GraphicsState& state = graphicsState();
    // Looked up before any state changes, so a bad handle leaves the previous buffer current.
    Canvas& canvas = requireBuffer(buffer);
    if (buffer != 0) state.currentBuffer = uint32_t(buffer);
    canvas.setOrigin(0, 0);
    canvas.resetViewport();
    // Colours and font live in the shared state and are pushed into the newly selected canvas, so
    // drawing carries on with the same settings after a switch.
    canvas.setColor(state.color);
    canvas.setClearColor(state.clearColor);
    canvas.setFont(state.font);
    state.cursorX = state.cursorY = 0;
}

// A leading % marks a command that returns an integer, and $ a string parameter. The =0 defaults
// reach requireBuffer as 0, so leaving out the buffer means the current one.
void linkBufferCommands(Registrar& r) {
    r.function<&SetBuffer>("SetBuffer%buffer");
    r.function<&GraphicsBuffer>("%GraphicsBuffer");
    r.function<&LoadBuffer>("%LoadBuffer%buffer$bmpfile");
    r.function<&SaveBuffer>("%SaveBuffer%buffer$bmpfile");
    r.function<&LockBuffer>("LockBuffer%buffer=0");
    r.function<&UnlockBuffer>("UnlockBuffer%buffer=0");
    r.function<&ReadPixel>("%ReadPixel%x%y%buffer=0");
    r.function<&WritePixel>("WritePixel%x%y%argb%buffer=0");
    r.function<&ReadPixelFast>("%ReadPixelFast%x%y%buffer=0");
    r.function<&WritePixelFast>("WritePixelFast%x%y%argb%buffer=0");
    r.function<&CopyPixel>("CopyPixel%src_x%src_y%src_buffer%dest_x%dest_y%dest_buffer=0");
    r.function<&CopyPixelFast>("CopyPixelFast%src_x%src_y%src_buffer%dest_x%dest_y%dest_buffer=0");
}

}  // namespace vexil::graphics
