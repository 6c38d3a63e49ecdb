// Shows a canvas in the window through the GL layer: the canvas's texture (uploaded at the
// sync point when the canvas changed) drawn as one quad, 1:1 from the top-left corner or
// stretched over the whole drawable.
#pragma once

#include <memory>

#include "graphics/gl/Objects.h"
#include "graphics/gl/Program.h"
#include "platform/DisplaySettings.h"
#include "platform/Picture.h"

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
    // Draws the canvas scaled: stretched over the drawable or fitted into it with its aspect kept
    // (black bars), sampled nearest or linear as `filter` says (GlPresenterScaled.cpp).
    void presentScaled(Canvas& canvas, PictureFit fit, ScaleFilter filter);
    // Whether buffer swaps wait for the vertical blank.
    void setVerticalSync(bool on);

private:
    // A program drawing the canvas's quad, and its uniforms.
    struct Quad {
        gl::Program program;
        GLint scale = -1, channelStep = -1;
        static Quad build(const char* fragmentShader);
    };

    GlPresenter(gl::Context& context, Quad quantising, Quad copying);
    // Draws the canvas's texture (bound to unit 0) as the quad over the part of the viewport the
    // scales say, from its top-left corner.
    void drawQuad(const Canvas& canvas, float scaleX, float scaleY);

    gl::Context& context_;
    Quad quantising_, copying_;
    gl::VertexArray quad_;
    gl::Sampler linear_;  // made on first use
};

}  // namespace vexil::graphics
