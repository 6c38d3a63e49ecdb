// The window's back buffer as the home of a canvas's render: see CanvasTexture.h.
#include "graphics/Canvas.h"
#include "graphics/gl/CanvasTexture.h"

namespace vexil::graphics::gl {
namespace {

// One window, one back buffer: at most one texture's newest pixels live there.
CanvasTexture* holder = nullptr;

}  // namespace

CanvasTexture::~CanvasTexture() { leaveWindow(); }

CanvasTexture* CanvasTexture::windowHolder() { return holder; }

void CanvasTexture::drawnInWindow(Canvas& canvas, const Rect& area) {
    if (holder && holder != this) holder->settle();
    drawnOnGpu(canvas, area);
    holder = this;
}

bool CanvasTexture::showsInWindow(const Canvas& canvas) const {
    return holder == this && tracks(canvas) && pending_.empty() && drawnOver_.empty();
}

void CanvasTexture::settleWindow() {
    if (holder) holder->settle();
}

void CanvasTexture::settle() {
    if (holder != this) return;
    holder = nullptr;
    // The back buffer's rows run bottom-up, the texture's top-down as in the canvas.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer());
    glBlitFramebuffer(0, 0, width_, height_, 0, height_, width_, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void CanvasTexture::leaveWindow() {
    if (holder == this) holder = nullptr;
}

}  // namespace vexil::graphics::gl
