#include "graphics/GlPresenter.h"

#include "graphics/Canvas.h"
#include "graphics/gl/CanvasTexture.h"
#include "graphics/gl/Context.h"

namespace vexil::graphics {
namespace {

// The quad is made from the vertex index: (0, 0), (1, 0), (0, 1), (1, 1) as a strip, scaled
// to the part of the drawable it covers and placed at its top-left corner.
constexpr const char* kVertexShader = R"(#version 130
uniform vec2 quadScale;
out vec2 uv;
void main() {
    uv = vec2(gl_VertexID & 1, gl_VertexID >> 1);
    gl_Position = vec4(-1.0 + 2.0 * uv.x * quadScale.x, 1.0 - 2.0 * uv.y * quadScale.y, 0.0, 1.0);
}
)";

// Each channel keeps the bits the canvas's format holds (a step of 8 for a 5-bit channel), so a
// render shown straight from its 8-bit texture looks as it does once read into the canvas.
constexpr const char* kQuantisingShader = R"(#version 130
uniform sampler2D image;
uniform vec3 channelStep;
in vec2 uv;
out vec4 color;
void main() {
    vec3 levels = floor(texture(image, uv).rgb * 255.0 + 0.5);
    color = vec4(floor(levels / channelStep) * channelStep / 255.0, 1.0);
}
)";

// Formats with 8 bits a channel show the texture as it is.
constexpr const char* kCopyingShader = R"(#version 130
uniform sampler2D image;
in vec2 uv;
out vec4 color;
void main() {
    color = vec4(texture(image, uv).rgb, 1.0);
}
)";

float stepOf(const Channel& channel) { return channel.mask ? float(1 << (8 - channel.width)) : 1.0f; }

}  // namespace

GlPresenter::Quad GlPresenter::Quad::build(const char* fragmentShader) {
    std::string log;
    Quad quad{gl::Program::build(kVertexShader, fragmentShader, log)};
    if (!quad.program) return quad;
    quad.scale = quad.program.uniform("quadScale");
    quad.channelStep = quad.program.uniform("channelStep");
    glUseProgram(quad.program.name());
    glUniform1i(quad.program.uniform("image"), 0);
    glUseProgram(0);
    return quad;
}

std::unique_ptr<GlPresenter> GlPresenter::create(gl::Context& context) {
    if (!context.makeCurrent()) return nullptr;
    Quad quantising = Quad::build(kQuantisingShader), copying = Quad::build(kCopyingShader);
    if (!quantising.program || !copying.program) return nullptr;
    return std::unique_ptr<GlPresenter>(new GlPresenter(context, std::move(quantising), std::move(copying)));
}

GlPresenter::GlPresenter(gl::Context& context, Quad quantising, Quad copying)
    : context_(context),
      quantising_(std::move(quantising)),
      copying_(std::move(copying)),
      quad_(gl::VertexArray::make()) {}

void GlPresenter::setVerticalSync(bool on) { context_.setVerticalSync(on); }

void GlPresenter::present(Canvas& canvas, bool stretched) {
    if (!context_.makeCurrent()) return;
    int clientWidth = 0, clientHeight = 0;
    context_.drawableSize(clientWidth, clientHeight);
    if (clientWidth <= 0 || clientHeight <= 0) return;
    context_.restoreDrawingState();
    gl::CanvasTexture::upToDate(canvas);
    glViewport(0, 0, clientWidth, clientHeight);
    // What the quad leaves uncovered is black. (Clearing all of it also spares llvmpipe loading
    // the old frame's tiles before the quad covers them.)
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    drawQuad(canvas, stretched ? 1.0f : float(canvas.width()) / float(clientWidth),
             stretched ? 1.0f : float(canvas.height()) / float(clientHeight));
    glBindTexture(GL_TEXTURE_2D, 0);
    context_.swapBuffers();
}

void GlPresenter::drawQuad(const Canvas& canvas, float scaleX, float scaleY) {
    const PixelFormat& format = canvas.format();
    const float steps[3] = {stepOf(format.red()), stepOf(format.green()), stepOf(format.blue())};
    const Quad& quad = steps[0] == 1 && steps[1] == 1 && steps[2] == 1 ? copying_ : quantising_;
    glUseProgram(quad.program.name());
    if (&quad == &quantising_) glUniform3f(quad.channelStep, steps[0], steps[1], steps[2]);
    glUniform2f(quad.scale, scaleX, scaleY);
    glBindVertexArray(quad_.name());
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
    glUseProgram(0);
}

}  // namespace vexil::graphics
