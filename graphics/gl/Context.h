// The window's OpenGL context as the graphics layer sees it: making it current, the drawable's
// size, buffer swaps with or without vertical sync, and the baseline state (see Gl.h) that
// every user of the context leaves behind.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "graphics/gl/Gl.h"

struct SDL_Window;

namespace vexil::graphics::gl {

class Context {
public:
    // GL 3.0 is the least the runtime draws with.
    static constexpr int kMinimumVersion = 30;

    // Null when there is no context, it can't be made current or its GL is older than 3.0.
    // `context` is the window's SDL_GLContext; the window keeps owning it.
    static std::unique_ptr<Context> attach(SDL_Window* window, void* context);

    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // Every use of the context starts here; false when it can't be made current.
    bool makeCurrent();
    // The drawable's size in pixels.
    void drawableSize(int& width, int& height) const;
    // Shows what was drawn to framebuffer 0; whether that waits for the vertical blank.
    void swapBuffers();
    void setVerticalSync(bool on);
    // After the window changed size: Mesa's software rasterisers keep a context's back buffer
    // at the size the window had when the context was first made current until a swap, so a
    // window resized before anything was swapped gets one black frame swapped, and the next
    // frame is drawn at the window's new size.
    void fitWindowSize();
    // GL version as major * 10 + minor.
    int version() const { return version_; }

    // Puts the whole baseline state back.
    void restoreBaseline();
    // The baseline but for the texture units other than unit 0 (which nothing drawing with
    // unit 0 alone depends on): cheap enough to run before every presentation.
    void restoreDrawingState();
    // The parts of the baseline that are not as they should be, by name; empty when all are.
    std::vector<std::string> baselineDepartures() const;

private:
    Context(SDL_Window* window, void* context, int version);

    SDL_Window* window_;
    void* context_;
    int version_;
    // Baseline values that depend on the surface, as GL set them up.
    GLint drawBuffer_ = 0, readBuffer_ = 0, stencilMask_ = 0;
    int verticalSync_ = -1;
    int attachedWidth_ = 0, attachedHeight_ = 0;  // the drawable's size when attached
    bool swapped_ = false;
};

}  // namespace vexil::graphics::gl
