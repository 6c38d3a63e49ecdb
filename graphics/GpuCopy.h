// A canvas's copy on the GPU, as the canvas sees it (graphics/gl/CanvasTexture is the one
// kind). The canvas keeps it, reports each change it makes by area, and asks it at the sync
// point Canvas::syncForCpu whether the GPU drew into part of it after the canvas last changed
// there.
#pragma once

#include <cstdint>

#include "graphics/Rect.h"

namespace vexil::graphics {

class Canvas;

class GpuCopy {
public:
    virtual ~GpuCopy() = default;
    // Whether the GPU holds pixels of `area` newer than the canvas's.
    virtual bool newerThanCanvasIn(const Rect& area) const = 0;
    // Copies the GPU's pixels of at least `area` into the canvas, which counts a change there.
    virtual void readBack(Canvas& canvas, const Rect& area) = 0;
    // The canvas is about to cover every pixel of `area` without reading it: its pixels there
    // count as current without coming back (or come back, when too many areas are held).
    virtual void overwriting(Canvas& canvas, const Rect& area) = 0;
    // The canvas is about to draw into `area` without reading it, leaving some pixels as they
    // are: the copy may keep its pixels there and take only those the drawing writes, or read
    // the area back first.
    virtual void drawingOver(Canvas& canvas, const Rect& area) = 0;
    // The canvas changed `area` on the CPU, which brought its change counter to `changeCount`.
    virtual void cpuChanged(const Rect& area, uint32_t changeCount) = 0;
    // Whether the copy knows where every change of the canvas since it last took it lies, and
    // telling it after its canvas's counter moved without its pixels changing (a flip): what
    // it knew still holds.
    virtual bool tracks(const Canvas& canvas) const = 0;
    virtual void follow(const Canvas& canvas) = 0;
};

}  // namespace vexil::graphics
