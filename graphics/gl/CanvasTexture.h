// The GPU side of the sync point between canvases and GL: a canvas's copy as a texture of the
// same size, kept by the canvas. A canvas drawn on the CPU goes up when the GPU needs it and
// its change counter moved since; what the GPU draws into the texture comes back when the CPU
// next needs the canvas (Canvas::syncForCpu). Made in the context current when first needed.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/GpuCopy.h"
#include "graphics/gl/Objects.h"

namespace vexil::graphics::gl {

class CanvasTexture final : public GpuCopy {
public:
    // The canvas's texture holding its newest pixels: made on first use, uploaded when the
    // canvas changed since it was last in step. Leaves the texture bound to GL_TEXTURE_2D of
    // the active unit.
    static CanvasTexture& upToDate(Canvas& canvas);

    GLuint name() const { return texture_.name(); }
    int width() const { return width_; }
    int height() const { return height_; }

    // Tells the copy the GPU drew into the texture (through a framebuffer): the canvas gets
    // those pixels back before the CPU next touches it, and the texture is not overwritten.
    void drawnOnGpu() { gpuNewer_ = true; }

    bool newerThanCanvas() const override { return gpuNewer_; }
    void readBack(Canvas& canvas) override;
    bool inStepWith(const Canvas& canvas) const override;
    void markInStep(const Canvas& canvas) override;

    // Transfers since the process started, for tests and benchmarks.
    struct Transfers {
        uint64_t uploads = 0, readbacks = 0;
    };
    static Transfers transfers();

private:
    CanvasTexture(int width, int height);
    void upload(const Canvas& canvas);

    Texture texture_;
    int width_, height_;
    bool inStep_ = false;  // whether the texture held the canvas as of syncedCount_
    bool gpuNewer_ = false;
    uint32_t syncedCount_ = 0;
    std::vector<uint32_t> staging_;
};

}  // namespace vexil::graphics::gl
