// Shows a canvas in the window through the GL layer: the canvas's texture (uploaded at the
// sync point when the canvas changed) drawn as one quad, 1:1 from the top-left corner or
// stretched over the whole drawable.
#pragma once

#include <memory>

#include "graphics/gl/Objects.h"
#include "graphics/gl/Program.h"

namespace vexil::graphics {

class Canvas;
namespace gl {
class Context;
}

class GlPresenter {
public:
    // Null when the presenter's shaders can't be built in the context.
    static std::unique_ptr<GlPresenter> create(gl::Context& context);
    GlPresenter(const GlPresenter&) = delete;
    GlPresenter& operator=(const GlPresenter&) = delete;

    // Draws the canvas whatever state the context is in, and leaves the baseline behind.
    void present(Canvas& canvas, bool stretched);
    // Whether buffer swaps wait for the vertical blank.
    void setVerticalSync(bool on);

private:
    GlPresenter(gl::Context& context, gl::Program program);

    gl::Context& context_;
    gl::Program program_;
    gl::VertexArray quad_;
    GLint quadScale_ = -1;
    GLint channelStep_ = -1;
};

}  // namespace vexil::graphics
