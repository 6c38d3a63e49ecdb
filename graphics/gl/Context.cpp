/*
 * Wraps a window's existing GL context: attaching makes it current, checks it and records
 * surface-dependent state, and later calls swap, set the sync interval or repaint after an early
 * resize.
 */
#include "graphics/gl/Context.h"

#include <SDL_video.h>

#include "graphics/gl/Gl.h"

namespace vexil::graphics::gl {

std::unique_ptr<Context> Context::attach(SDL_Window* window, void* context) {
    // Must come first: the epoxy queries and the constructor's glGet calls read the current
    // context.
    if (!window || !context || SDL_GL_MakeCurrent(window, context) != 0) return nullptr;
    if (!epoxy_is_desktop_gl()) return nullptr;
    const int version = epoxy_gl_version();
    // GL 2.1 gives 21, below 30, so it is refused.
    if (version < kMinimumVersion) return nullptr;
    return std::unique_ptr<Context>(new Context(window, context, version));
}

Context::Context(SDL_Window* window, void* context, int version)
    : window_(window), context_(context), version_(version) {
    glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer_);
    glGetIntegerv(GL_READ_BUFFER, &readBuffer_);
    glGetIntegerv(GL_STENCIL_WRITEMASK, &stencilMask_);
    drawableSize(attachedWidth_, attachedHeight_);
}

bool Context::makeCurrent() { return SDL_GL_MakeCurrent(window_, context_) == 0; }

void Context::drawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }

void Context::swapBuffers() {
    SDL_GL_SwapWindow(window_);
    swapped_ = true;
}

void Context::fitWindowSize() {
    int width = 0, height = 0;
    drawableSize(width, height);
    // makeCurrent is tested last, so the context is left alone when no frame is needed.
    if (swapped_ || (width == attachedWidth_ && height == attachedHeight_) || !makeCurrent()) return;
    // A leftover scissor test or colour mask would limit the clear.
    restoreDrawingState();
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    setVerticalSync(false);
    swapBuffers();
}

void Context::setVerticalSync(bool on) {
    // Starts at -1, so the first call always reaches SDL.
    if (verticalSync_ == int(on)) return;
    verticalSync_ = int(on);
    SDL_GL_SetSwapInterval(on ? 1 : 0);
}

}  // namespace vexil::graphics::gl
