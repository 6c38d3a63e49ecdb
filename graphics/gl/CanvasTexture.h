// The GPU side of the sync point between canvases and GL: a canvas's copy as a texture of the
// same size, kept by the canvas. What the CPU draws goes up when the GPU needs the texture,
// only the area it changed since; what the GPU draws comes back when the CPU next needs it,
// only the area the CPU touches while that stays small. Made in the context current when
// first needed.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/GpuCopy.h"
#include "graphics/gl/Objects.h"
#include "graphics/gl/OverlayCompositor.h"

namespace vexil::graphics::gl {

class CanvasTexture final : public GpuCopy {
public:
    // The canvas's texture holding its newest pixels: made on first use, the canvas's changes
    // since they were last in step uploaded. Leaves the texture bound to GL_TEXTURE_2D of the
    // active unit.
    static CanvasTexture& upToDate(Canvas& canvas);
    // The canvas's texture, made if it has none, as it is: nothing moves.
    static CanvasTexture& of(Canvas& canvas);
    ~CanvasTexture() override;

    GLuint name() const { return texture_.name(); }
    int width() const { return width_; }
    int height() const { return height_; }

    // Tells the copy the GPU drew into `area` of the texture (through a framebuffer) and counts
    // the change on the canvas: the canvas gets those pixels back before the CPU next touches
    // them, and the texture is not overwritten with the canvas's older ones.
    void drawnOnGpu(Canvas& canvas, const Rect& area);

    // The window's back buffer as the home of a canvas's render (graphics/gl/WindowFrame): a
    // render drawn straight into the window leaves the canvas's newest pixels there, rows
    // bottom-up, and the texture takes them (one copy on the GPU) only when it is next used.
    // Like drawnOnGpu, for a render into the window's back buffer that covers `area` and holds
    // the canvas's current pixels everywhere else.
    void drawnInWindow(Canvas& canvas, const Rect& area);
    // Whether the window's back buffer holds this canvas's newest pixels, none drawn on the CPU
    // since: the window shows the canvas by a swap.
    bool showsInWindow(const Canvas& canvas) const;
    // When the window's back buffer holds this canvas's render and the CPU drew only over
    // areas of it whose pixels the canvas holds (a HUD), those pixels go into the back buffer,
    // which then shows the canvas.
    void drawOverWindow(const Canvas& canvas);
    // The texture whose newest pixels the window's back buffer holds (or null).
    static CanvasTexture* windowHolder();
    // Before anything else draws into the window's back buffer: its holder takes its pixels.
    static void settleWindow();

    bool newerThanCanvasIn(const Rect& area) const override;
    void readBack(Canvas& canvas, const Rect& area) override;
    void overwriting(Canvas& canvas, const Rect& area) override;
    void drawingOver(Canvas& canvas, const Rect& area) override;
    void cpuChanged(const Rect& area, uint32_t changeCount) override;
    bool tracks(const Canvas& canvas) const override;
    void follow(const Canvas& canvas) override;

    // Transfers since the process started, for tests and benchmarks: each sync that moved
    // pixels, and the pixels it moved.
    struct Transfers {
        uint64_t uploads = 0, readbacks = 0;
        uint64_t uploadedPixels = 0, readPixels = 0;
    };
    static Transfers transfers();

private:
    // Read-backs of parts (and areas drawn over without one) kept before the whole texture
    // comes back instead.
    static constexpr size_t kMaxHeldAreas = 8;

    CanvasTexture(const Canvas& canvas);
    // The canvas's changes not in the texture yet go up, the drawings over the render
    // included. Leaves the texture bound.
    void push(const Canvas& canvas);
    bool canDrawOver(const Canvas& canvas) const;
    // The framebuffer over the texture, made when first needed.
    GLuint framebuffer();
    void upload(const Canvas& canvas, const Rect& area);
    void download(Canvas& canvas, const Rect& area);
    // Copies the window's back buffer into the texture when it holds the newest pixels.
    void settle();
    // The window's back buffer no longer holds pixels of this canvas that anyone needs.
    void leaveWindow();

    Texture texture_;
    Framebuffer framebuffer_;  // over the texture: partial reads and compositing
    int width_, height_;
    // Set when the GPU drew last: the canvas's pixels are current only inside held_.
    bool gpuNewer_ = false;
    std::vector<Rect> held_;
    // While gpuNewer_: areas the CPU drew into over the render without reading it; their
    // pixels the drawing left hold the compositor's mark.
    std::vector<Rect> drawnOver_;
    std::unique_ptr<OverlayCompositor> compositor_;
    bool noCompositor_ = false;
    // Where the canvas changed since the texture last took it; known while the canvas's change
    // counter is still knownCount_ (a change reported without its area makes it the whole).
    Rect pending_;
    uint32_t knownCount_ = 0;
    std::vector<uint32_t> staging_;
};

}  // namespace vexil::graphics::gl
