#include "graphics/gl/WindowFrame.h"

#include <cstdint>

#include "graphics/Canvas.h"
#include "graphics/gl/CanvasTexture.h"
#include "graphics/gl/Context.h"
#include "graphics/gl/Gl.h"

#include <epoxy/egl.h>
#include <epoxy/glx.h>

namespace vexil::graphics::gl {
namespace {

const Canvas* shown = nullptr;
enum class Swaps { Unknown, Keep, Replace };
Swaps swaps = Swaps::Unknown;

// Two swaps with a different colour in one pixel of the back buffer before each: a swap that
// keeps the back buffer leaves the second colour there. (The window shows one changed pixel
// for two frames, once.)
bool swapsKeepBackBuffer(Context& context) {
    if (swaps != Swaps::Unknown) return swaps == Swaps::Keep;
    const uint8_t first[4] = {0x10, 0x20, 0x30, 0xFF}, second[4] = {0x50, 0x60, 0x70, 0xFF};
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    for (const uint8_t* colour : {first, second}) {
        glClearColor(float(colour[0]) / 255, float(colour[1]) / 255, float(colour[2]) / 255, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        context.swapBuffers();
    }
    glDisable(GL_SCISSOR_TEST);
    uint8_t after[4] = {};
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, after);
    swaps = after[0] == second[0] && after[1] == second[1] && after[2] == second[2] ? Swaps::Keep : Swaps::Replace;
    return swaps == Swaps::Keep;
}

// The size of the surface GL draws into, which is not always the window's: the offscreen
// driver's keeps the size the window had when its context came.
bool surfaceSize(int& width, int& height) {
    if (eglGetCurrentContext() != EGL_NO_CONTEXT) {
        EGLDisplay display = eglGetCurrentDisplay();
        EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
        EGLint w = 0, h = 0;
        if (!eglQuerySurface(display, surface, EGL_WIDTH, &w) || !eglQuerySurface(display, surface, EGL_HEIGHT, &h))
            return false;
        width = w;
        height = h;
        return true;
    }
    if (glXGetCurrentContext()) {
        unsigned w = 0, h = 0;
        glXQueryDrawable(glXGetCurrentDisplay(), glXGetCurrentDrawable(), GLX_WIDTH, &w);
        glXQueryDrawable(glXGetCurrentDisplay(), glXGetCurrentDrawable(), GLX_HEIGHT, &h);
        width = int(w);
        height = int(h);
        return true;
    }
    return false;
}

bool fitsWindow(const Canvas& canvas, Context& context) {
    int width = 0, height = 0;
    context.drawableSize(width, height);
    if (width != canvas.width() || height != canvas.height()) return false;
    return surfaceSize(width, height) && width == canvas.width() && height == canvas.height();
}

}  // namespace

void WindowFrame::showCanvas(const Canvas* canvas) { shown = canvas; }

bool WindowFrame::rendersInto(const Canvas& target, Context& context) {
    const PixelFormat& format = target.format();
    const bool eightBitChannels = format.isStandard() && format.bytesPerPixel() >= 3 && format.alpha().mask == 0;
    return &target == shown && eightBitChannels && fitsWindow(target, context) && swapsKeepBackBuffer(context);
}

bool WindowFrame::presentBySwap(const Canvas& canvas, Context& context) {
    auto* copy = static_cast<CanvasTexture*>(canvas.gpuCopy());
    if (!copy || !fitsWindow(canvas, context)) return false;
    copy->drawOverWindow(canvas);  // a HUD drawn on the CPU over the render goes over it there
    if (!copy->showsInWindow(canvas)) return false;
    context.swapBuffers();
    return true;
}

}  // namespace vexil::graphics::gl
