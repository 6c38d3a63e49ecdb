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
constexpr const char* kFragmentShader = R"(#version 130
uniform sampler2D image;
uniform vec3 channelStep;
in vec2 uv;
out vec4 color;
void main() {
    vec3 levels = floor(texture(image, uv).rgb * 255.0 + 0.5);
    color = vec4(floor(levels / channelStep) * channelStep / 255.0, 1.0);
}
)";

float stepOf(const Channel& channel) { return channel.mask ? float(1 << (8 - channel.width)) : 1.0f; }

}  // namespace

std::unique_ptr<GlPresenter> GlPresenter::create(gl::Context& context) {
    if (!context.makeCurrent()) return nullptr;
    std::string log;
    gl::Program program = gl::Program::build(kVertexShader, kFragmentShader, log);
    if (!program) return nullptr;
    return std::unique_ptr<GlPresenter>(new GlPresenter(context, std::move(program)));
}

GlPresenter::GlPresenter(gl::Context& context, gl::Program program)
    : context_(context), program_(std::move(program)), quad_(gl::VertexArray::make()) {
    quadScale_ = program_.uniform("quadScale");
    channelStep_ = program_.uniform("channelStep");
    glUseProgram(program_.name());
    glUniform1i(program_.uniform("image"), 0);
    glUseProgram(0);
}

void GlPresenter::setVerticalSync(bool on) { context_.setVerticalSync(on); }

void GlPresenter::present(Canvas& canvas, bool stretched) {
    if (!context_.makeCurrent()) return;
    int clientWidth = 0, clientHeight = 0;
    context_.drawableSize(clientWidth, clientHeight);
    if (clientWidth <= 0 || clientHeight <= 0) return;
    context_.restoreDrawingState();
    gl::CanvasTexture::upToDate(canvas);
    glViewport(0, 0, clientWidth, clientHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(program_.name());
    const PixelFormat& format = canvas.format();
    glUniform3f(channelStep_, stepOf(format.red()), stepOf(format.green()), stepOf(format.blue()));
    glUniform2f(quadScale_, stretched ? 1.0f : float(canvas.width()) / float(clientWidth),
                stretched ? 1.0f : float(canvas.height()) / float(clientHeight));
    glBindVertexArray(quad_.name());
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
    glUseProgram(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    context_.swapBuffers();
}

}  // namespace vexil::graphics
