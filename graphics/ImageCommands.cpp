// Making, loading, copying, freeing and saving images, grabbing from the current buffer, the
// frames' buffers, mask colours and handles; and the group's image command list.
#include "graphics/ImageCommands.h"

#include <algorithm>

#include "basic/StringArgument.h"
#include "graphics/GraphicsState.h"
#include "host/Registrar.h"
#include "host/Runtime.h"
#include "host/VxEx.h"
#include "platform/LoadAttempt.h"
#include "sys/WindowsPaths.h"

namespace vexil::graphics {
namespace {

constexpr int kStripFlags = canvas_flags::kSystemMemory;

// Callers use the result without a check: this relies on runtimeError not returning, as the line
// after it dereferences the display.
GraphicsDriver& display() {
    GraphicsState& state = graphicsState();
    if (!state.display) runtimeError("Unable to set graphics mode");
    return *state.display;
}

// Pairs a buffer handle with its canvas. Handle 0, which the driver gives when a canvas can't be
// made, becomes a null canvas, and that is what callers test.
ImageFrame frameFor(uint32_t buffer) { return {buffer, buffer ? display().canvas(buffer) : nullptr}; }

// The display owns the canvases and an image only refers to them, so dropping a list of frames
// without this would leave them allocated until the display closes.
void freeFrames(const std::vector<ImageFrame>& frames) {
    for (const ImageFrame& frame : frames) display().freeCanvas(frame.buffer);
}

// Integer division rounds down: a 33 x 20 canvas gets the handle 16, 10.
void midHandle(Canvas& canvas) { canvas.setHandle(canvas.width() / 2, canvas.height() / 2); }

// Registers the frames of loaded and newly created images, centring their handles first when
// AutoMidHandle is on. It dereferences each canvas then, so frames must have been checked for null
// before they come here.
uint32_t addImage(std::vector<ImageFrame> frames) {
    GraphicsState& state = graphicsState();
    if (state.autoMidHandle) {
        for (ImageFrame& frame : frames) midHandle(*frame.canvas);
    }
    return state.images.add(std::make_unique<Image>(Image{std::move(frames)}));
}

int32_t LoadImage(vxStr* file) {
    StringArgument fileName(file);
    LoadAttempt attempt("LoadImage", fileName.text());
    const ImageFrame frame = frameFor(loadCanvas(fileName.str(), 0));
    if (!frame.canvas) return attempt.failed();
    return int32_t(addImage({frame}));
}

// All or nothing: if one frame can't be made, those already made are freed and the result is 0, so
// no partly filled image is registered.
int32_t CreateImage(int32_t width, int32_t height, int32_t frames) {
    std::vector<ImageFrame> made;
    for (int32_t i = 0; i < frames; ++i) {
        const ImageFrame frame = frameFor(display().createCanvas(width, height, 0));
        if (!frame.canvas) {
            freeFrames(made);
            return 0;
        }
        made.push_back(frame);
    }
    return int32_t(addImage(std::move(made)));
}

int32_t CopyImage(int32_t image) {
    Image& source = requireImage(image);
    if (source.frames.empty()) frameOf(source, 0);  // debug runs: no frame to copy
    std::vector<ImageFrame> made;
    for (const ImageFrame& frame : source.frames) {
        Canvas& from = *frame.canvas;
        const ImageFrame copy = frameFor(display().createCanvas(from.width(), from.height(), 0));
        if (!copy.canvas) {
            freeFrames(made);
            return 0;
        }
        // The source's handle and the copy's origin are zeroed for the blit so that neither shifts
        // the copied area. Both are put back afterwards, because the source stays in use and the
        // copy keeps the origin it was created with.
        const Point handle = from.handle(), origin = copy.canvas->origin();
        from.setHandle(0, 0);
        copy.canvas->setOrigin(0, 0);
        copy.canvas->blit(0, 0, from, 0, 0, from.width(), from.height(), true);
        copy.canvas->setOrigin(origin.x, origin.y);
        from.setHandle(handle.x, handle.y);
        copy.canvas->setHandle(handle.x, handle.y);
        copy.canvas->setMaskColor(from.maskColor());
        made.push_back(copy);
    }
    // Added directly and not through addImage, since automatic centring would overwrite the
    // handles just copied from the source.
    return int32_t(graphicsState().images.add(std::make_unique<Image>(Image{std::move(made)})));
}

// Cuts count cells out of one strip, reading left to right and then down, starting at cell number
// first (0-based). The strip is a temporary canvas and is freed on every path once it has loaded.
int32_t LoadAnimImage(vxStr* file, int32_t cellWidth, int32_t cellHeight, int32_t first, int32_t count) {
    StringArgument fileName(file);
    if (count <= 0) runtimeError("Illegal frame count");
    if (first < 0) runtimeError("Illegal first frame");
    LoadAttempt attempt("LoadAnimImage", fileName.text());
    const uint32_t stripBuffer = loadCanvas(fileName.str(), kStripFlags);
    if (!stripBuffer) return attempt.failed();
    Canvas& strip = *display().canvas(stripBuffer);
    // Cells of no width or height give a strip without frames.
    const int64_t columns = cellWidth > 0 ? strip.width() / cellWidth : 0;
    const int64_t rows = cellHeight > 0 ? strip.height() / cellHeight : 0;
    // A 100 x 64 strip with 32 x 32 cells has 3 columns and 2 rows, the partial column being
    // ignored. First 4 with count 2 needs 6 cells and passes; count 3 needs 7 and fails. As count
    // is at least 1, zero columns or rows fail here too, which keeps the divisions below from
    // dividing by zero. The 64-bit sum can't overflow.
    if (columns * rows < int64_t(first) + count) {
        // Freed before the error is raised, because nothing after runtimeError would get to do it.
        display().freeCanvas(stripBuffer);
        runtimeError("Not enough frames in bitmap");
    }
    // With 3 columns of 32 pixels, cell 4 is column 1 of row 1, so x and y are both 32.
    int x = int(first % columns) * cellWidth, y = int(first / columns) * cellHeight;
    const Point stripHandle = strip.handle();
    // As in CopyImage, a handle on the source must not shift the cells that are read.
    strip.setHandle(0, 0);
    std::vector<ImageFrame> frames;
    for (int32_t i = 0; i < count; ++i) {
        const ImageFrame frame = frameFor(display().createCanvas(cellWidth, cellHeight, 0));
        if (!frame.canvas) {
            freeFrames(frames);
            display().freeCanvas(stripBuffer);
            return 0;
        }
        frame.canvas->blit(0, 0, strip, x, y, cellWidth, cellHeight, true);
        frames.push_back(frame);
        x += cellWidth;
        // Wraps when the next cell would not fit whole. In a strip 100 wide with cells of 32, x =
        // 64 still fits (96), but x = 96 would need 128, so reading moves to the start of the next
        // row. This gives the same column count as the division above.
        if (strip.width() < x + cellWidth) x = 0, y += cellHeight;
    }
    strip.setHandle(stripHandle.x, stripHandle.y);
    display().freeCanvas(stripBuffer);
    return int32_t(addImage(std::move(frames)));
}

void FreeImage(int32_t image) {
    GraphicsState& state = graphicsState();
    Image* found = state.images.find(uint32_t(image));
    // An unknown handle is ignored here, while the commands that use requireImage look it up with
    // get.
    if (!found) return;
    // The order matters: the current buffer moves away while the canvases still exist, and the
    // record holding the frame list goes last because both steps before it read that list.
    leaveImageBuffers(*found);
    freeFrames(found->frames);
    state.images.remove(uint32_t(image));
}

int32_t SaveImage(int32_t image, vxStr* file, int32_t frame) {
    StringArgument fileName(file);
    Canvas* canvas = frameOf(requireImage(image), frame);
    // Gives 1 when the file was written and 0 when saving failed or, outside debug runs, when the
    // frame doesn't exist.
    return canvas && saveBmp(*canvas, sys::resolvePath(fileName.text()));
}

// Copies from the current buffer so that the point x, y lands on the image's handle. With x = 10,
// a buffer origin of 5 and a handle of 16, the copy starts at column 10 + 5 - 16 = -1 of the
// buffer.
void GrabImage(int32_t image, int32_t x, int32_t y, int32_t frame) {
    Canvas* canvas = frameOf(requireImage(image), frame);
    if (!canvas) return;
    Canvas& buffer = requireBuffer(0);
    // A viewport left on the frame from drawing into it would otherwise limit the area the grab
    // can fill.
    canvas->resetViewport();
    const Point bufferOrigin = buffer.origin(), bufferHandle = buffer.handle(), origin = canvas->origin();
    const Point handle = canvas->handle();
    // Sums of program values: the blit clips whatever does not fit an int.
    const int64_t left = int64_t(x) + bufferOrigin.x - handle.x, top = int64_t(y) + bufferOrigin.y - handle.y;
    // Converting such a position to int would change its value and could grab from an unrelated
    // place. Returning here also comes before any handle or origin is altered, so there is nothing
    // to put back.
    if (left < INT32_MIN || left > INT32_MAX || top < INT32_MIN || top > INT32_MAX) return;
    // Origin and handle are already part of left and top, so they are cleared for the blit to
    // avoid counting them twice, then restored.
    buffer.setHandle(0, 0);
    canvas->setOrigin(0, 0);
    canvas->blit(0, 0, buffer, int(left), int(top), canvas->width(), canvas->height(), true);
    canvas->setOrigin(origin.x, origin.y);
    buffer.setHandle(bufferHandle.x, bufferHandle.y);
}

int32_t ImageBuffer(int32_t image, int32_t frame) {
    Image& found = requireImage(image);
    // frameOf has checked the index by the time frames is subscripted; a missing frame gives 0
    // outside debug runs.
    return frameOf(found, frame) ? int32_t(found.frames[size_t(frame)].buffer) : 0;
}

void MaskImage(int32_t image, int32_t red, int32_t green, int32_t blue) {
    // Packs the colour as 0xRRGGBB with the top byte zero: 255, 0, 255 becomes 0x00FF00FF.
    const uint32_t argb = uint32_t(red) << 16 | uint32_t(green) << 8 | uint32_t(blue);
    for (ImageFrame& frame : requireImage(image).frames) frame.canvas->setMaskColor(argb);
}

// Sets every frame alike, which is why ImageXHandle and ImageYHandle can answer from the first
// one.
void HandleImage(int32_t image, int32_t x, int32_t y) {
    for (ImageFrame& frame : requireImage(image).frames) frame.canvas->setHandle(x, y);
}

void MidHandle(int32_t image) {
    for (ImageFrame& frame : requireImage(image).frames) midHandle(*frame.canvas);
}

// Affects only images registered through addImage from now on; existing images and copies keep
// their handles.
void AutoMidHandle(int32_t enable) { graphicsState().autoMidHandle = enable != 0; }

// The first frame stands for the whole image, as CreateImage and LoadAnimImage make all frames one
// size. Outside debug runs an image without frames measures 0.
int32_t ImageWidth(int32_t image) {
    const Canvas* canvas = firstFrame(image);
    return canvas ? canvas->width() : 0;
}
int32_t ImageHeight(int32_t image) {
    const Canvas* canvas = firstFrame(image);
    return canvas ? canvas->height() : 0;
}
int32_t ImageXHandle(int32_t image) {
    const Canvas* canvas = firstFrame(image);
    return canvas ? canvas->handle().x : 0;
}
int32_t ImageYHandle(int32_t image) {
    const Canvas* canvas = firstFrame(image);
    return canvas ? canvas->handle().y : 0;
}

}  // namespace

Image& requireImage(int32_t image) { return graphicsState().images.get(uint32_t(image), "Image"); }

// A frame number out of range stops a debug run with an error; otherwise the result is null, and
// callers must turn that into doing nothing or returning 0.
Canvas* frameOf(Image& image, int32_t frame) {
    if (frame >= 0 && size_t(frame) < image.frames.size()) return image.frames[size_t(frame)].canvas;
    if (runtime::debugMode()) runtimeError("Image frame out of range");
    return nullptr;
}

Canvas* firstFrame(int32_t image) { return frameOf(requireImage(image), 0); }

// Must run before an image's canvases are freed. If one of them is the current buffer, the front
// buffer takes over, so that currentBuffer doesn't go on naming a freed canvas.
void leaveImageBuffers(const Image& image) {
    GraphicsState& state = graphicsState();
    const bool current = std::any_of(image.frames.begin(), image.frames.end(),
                                     [&](const ImageFrame& frame) { return frame.buffer == state.currentBuffer; });
    if (current && state.display) selectBuffer(int32_t(state.display->frontHandle()));
}

void freeAllImages() {
    GraphicsState& state = graphicsState();
    // The canvases belong to the display, so without one there are only the image records left to
    // drop.
    if (state.display) {
        state.images.forEach([&](uint32_t, const Image& image) {
            leaveImageBuffers(image);
            for (const ImageFrame& frame : image.frames) state.display->freeCanvas(frame.buffer);
        });
    }
    state.images.clear();
}

uint32_t loadCanvas(const std::string& fileName, int flags) {
    // The driver expects a host path, so the program's file name is resolved first.
    return display().loadCanvas(sys::resolvePath(fileName), flags);
}

void linkImageCommands(Registrar& r) {
    using namespace image_commands;
    // Each string has to agree with its function: a leading % where an int32_t is returned, then
    // the parameters in order, % for an int32_t and $ for a vxStr*, with =value supplying a
    // default. Changing a function's parameters means changing its string as well.
    r.function<&LoadImage>("%LoadImage$bmpfile");
    r.function<&CopyImage>("%CopyImage%image");
    r.function<&CreateImage>("%CreateImage%width%height%frames=1");
    r.function<&LoadAnimImage>("%LoadAnimImage$bmpfile%cellwidth%cellheight%first%count");
    r.function<&FreeImage>("FreeImage%image");
    r.function<&SaveImage>("%SaveImage%image$bmpfile%frame=0");
    r.function<&GrabImage>("GrabImage%image%x%y%frame=0");
    r.function<&ImageBuffer>("%ImageBuffer%image%frame=0");
    r.function<&DrawImage>("DrawImage%image%x%y%frame=0");
    r.function<&DrawBlock>("DrawBlock%image%x%y%frame=0");
    r.function<&TileImage>("TileImage%image%x=0%y=0%frame=0");
    r.function<&TileBlock>("TileBlock%image%x=0%y=0%frame=0");
    r.function<&DrawImageRect>("DrawImageRect%image%x%y%rect_x%rect_y%rect_width%rect_height%frame=0");
    r.function<&DrawBlockRect>("DrawBlockRect%image%x%y%rect_x%rect_y%rect_width%rect_height%frame=0");
    r.function<&MaskImage>("MaskImage%image%red%green%blue");
    r.function<&HandleImage>("HandleImage%image%x%y");
    r.function<&MidHandle>("MidHandle%image");
    r.function<&AutoMidHandle>("AutoMidHandle%enable");
    r.function<&ImageWidth>("%ImageWidth%image");
    r.function<&ImageHeight>("%ImageHeight%image");
    r.function<&ImageXHandle>("%ImageXHandle%image");
    r.function<&ImageYHandle>("%ImageYHandle%image");
    r.function<&ScaleImage>("ScaleImage%image#xscale#yscale");
    r.function<&ResizeImage>("ResizeImage%image#width#height");
    r.function<&RotateImage>("RotateImage%image#angle");
    r.function<&TFormImage>("TFormImage%image#a#b#c#d");
    r.function<&TFormFilter>("TFormFilter%enable");
    r.function<&ImagesOverlap>("%ImagesOverlap%image1%x1%y1%image2%x2%y2");
    r.function<&ImagesCollide>("%ImagesCollide%image1%x1%y1%frame1%image2%x2%y2%frame2");
    r.function<&RectsOverlap>("%RectsOverlap%x1%y1%width1%height1%x2%y2%width2%height2");
    r.function<&ImageRectOverlap>("%ImageRectOverlap%image%x%y%rect_x%rect_y%rect_width%rect_height");
    r.function<&ImageRectCollide>("%ImageRectCollide%image%x%y%frame%rect_x%rect_y%rect_width%rect_height");
}

}  // namespace vexil::graphics
