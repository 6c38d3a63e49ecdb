#include "graphics/GlPresenter.h"

#include "graphics/Canvas.h"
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

constexpr const char* kFragmentShader = R"(#version 130
uniform sampler2D image;
in vec2 uv;
out vec4 color;
void main() { color = vec4(texture(image, uv).rgb, 1.0); }
)";

}  // namespace

std::unique_ptr<GlPresenter> GlPresenter::create(gl::Context& context) {
    if (!context.makeCurrent()) return nullptr;
    std::string log;
    gl::Program program = gl::Program::build(kVertexShader, kFragmentShader, log);
    if (!program) return nullptr;
    return std::unique_ptr<GlPresenter>(new GlPresenter(context, std::move(program)));
}

GlPresenter::GlPresenter(gl::Context& context, gl::Program program)
    : context_(context), program_(std::move(program)), quad_(gl::VertexArray::make()), texture_(gl::Texture::make()) {
    quadScale_ = program_.uniform("quadScale");
    glUseProgram(program_.name());
    glUniform1i(program_.uniform("image"), 0);
    glUseProgram(0);
}

void GlPresenter::setVerticalSync(bool on) { context_.setVerticalSync(on); }

// Standard 32-bit pixels and 24-bit rows that hold whole pixels go up as they are; every other
// layout is converted to 32-bit BGRA through the format's exact read routine first.
void GlPresenter::upload(const Canvas& canvas) {
    const PixelFormat& format = canvas.format();
    const int width = canvas.width(), height = canvas.height(), bpp = format.bytesPerPixel();
    glBindTexture(GL_TEXTURE_2D, texture_.name());
    if (width != textureWidth_ || height != textureHeight_) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        textureWidth_ = width;
        textureHeight_ = height;
    }
    const bool direct = format.isStandard() && (bpp == 4 || (bpp == 3 && canvas.pitch() % 3 == 0));
    if (direct) {
        glPixelStorei(GL_UNPACK_ROW_LENGTH, canvas.pitch() / bpp);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, bpp == 4 ? GL_BGRA : GL_BGR, GL_UNSIGNED_BYTE,
                        canvas.pixels());
    } else {
        staging_.resize(size_t(width) * size_t(height));
        uint32_t* out = staging_.data();
        for (int y = 0; y < height; ++y) {
            const uint8_t* in = canvas.address(0, y);
            for (int x = 0; x < width; ++x, in += bpp) *out++ = format.readPixel(in);
        }
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, staging_.data());
    }
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

void GlPresenter::present(const Canvas& canvas, bool stretched) {
    if (!context_.makeCurrent()) return;
    int clientWidth = 0, clientHeight = 0;
    context_.drawableSize(clientWidth, clientHeight);
    if (clientWidth <= 0 || clientHeight <= 0) return;
    context_.restoreDrawingState();
    upload(canvas);
    glViewport(0, 0, clientWidth, clientHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(program_.name());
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
