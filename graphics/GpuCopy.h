// A canvas's copy on the GPU, as the canvas sees it (graphics/gl/CanvasTexture is the one
// kind). The canvas keeps it and asks it, at the sync point Canvas::syncForCpu, whether the
// GPU drew into it after the canvas last changed.
#pragma once

namespace vexil::graphics {

class Canvas;

class GpuCopy {
public:
    virtual ~GpuCopy() = default;
    // Whether the GPU drew into the copy after the canvas's last change.
    virtual bool newerThanCanvas() const = 0;
    // Copies the GPU's pixels into the canvas, which counts a change; both are then in step.
    virtual void readBack(Canvas& canvas) = 0;
    // Whether the copy holds what `canvas` holds now (or newer), and telling it that it does
    // after its canvas's change counter moved without its pixels changing (a flip).
    virtual bool inStepWith(const Canvas& canvas) const = 0;
    virtual void markInStep(const Canvas& canvas) = 0;
};

}  // namespace vexil::graphics
