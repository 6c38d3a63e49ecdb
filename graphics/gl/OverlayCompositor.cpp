#include "graphics/gl/OverlayCompositor.h"

#include <cstring>
#include <memory>
#include <string>

#include "graphics/Canvas.h"

namespace vexil::graphics::gl {
namespace {

// The mark: the unused byte set, which a drawing on a canvas without alpha never writes.
constexpr uint8_t kMarkByte = 0xFF;

// A quad over the viewport, made from the vertex index.
constexpr const char* kVertexShader = R"(#version 130
void main() {
    vec2 corner = vec2(gl_VertexID & 1, gl_VertexID >> 1);
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The overlay holds the area's pixels from its top-left corner; marked ones keep the texture's.
constexpr const char* kFragmentShader = R"(#version 130
uniform sampler2D overlay;
uniform ivec2 origin;
uniform int rowFlip;  // 0, or the height of a framebuffer whose rows run bottom-up
out vec4 color;
void main() {
    ivec2 at = ivec2(gl_FragCoord.xy);
    if (rowFlip != 0) at.y = rowFlip - 1 - at.y;
    vec4 pixel = texelFetch(overlay, at - origin, 0);
    if (pixel.a > 0.5) discard;
    color = vec4(pixel.rgb, 0.0);
}
)";

}  // namespace

std::unique_ptr<OverlayCompositor> OverlayCompositor::create() {
    std::string log;
    Program program = Program::build(kVertexShader, kFragmentShader, log);
    if (!program) return nullptr;
    return std::unique_ptr<OverlayCompositor>(new OverlayCompositor(std::move(program)));
}

OverlayCompositor::OverlayCompositor(Program program)
    : program_(std::move(program)), quad_(VertexArray::make()), overlay_(Texture::make()) {
    origin_ = program_.uniform("origin");
    rowFlip_ = program_.uniform("rowFlip");
    glUseProgram(program_.name());
    glUniform1i(program_.uniform("overlay"), 0);
    glUseProgram(0);
    glBindTexture(GL_TEXTURE_2D, overlay_.name());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void OverlayCompositor::mark(Canvas& canvas, const Rect& area) {
    for (int y = area.top; y < area.bottom; ++y) {
        uint8_t* pixel = canvas.address(area.left, y);
        for (int x = area.left; x < area.right; ++x, pixel += 4) std::memset(pixel, 0, 3), pixel[3] = kMarkByte;
    }
}

void OverlayCompositor::composite(const Canvas& canvas, const Rect& area, GLuint framebuffer, int windowHeight) {
    if (area.empty()) return;
    glBindTexture(GL_TEXTURE_2D, overlay_.name());
    glPixelStorei(GL_UNPACK_ROW_LENGTH, canvas.pitch() / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, area.width(), area.height(), 0, GL_BGRA, GL_UNSIGNED_BYTE,
                 canvas.address(area.left, area.top));
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    // Texture rows run as the canvas's, so the area's top row is the viewport's lowest; the
    // window's run the other way.
    glViewport(area.left, windowHeight ? windowHeight - area.bottom : area.top, area.width(), area.height());
    glUseProgram(program_.name());
    glUniform2i(origin_, area.left, area.top);
    glUniform1i(rowFlip_, windowHeight);
    glBindVertexArray(quad_.name());
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
    glUseProgram(0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace vexil::graphics::gl
