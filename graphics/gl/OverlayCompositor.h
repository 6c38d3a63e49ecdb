// Puts what the CPU drew over a render into the canvas's texture without reading the render
// back first: the CPU marks the area's pixels (the unused byte of 32-bit pixels set, which no
// drawing writes), draws, and the compositor copies into the texture only the pixels the
// drawing wrote. Made in the context current when first needed.
#pragma once

#include <memory>

#include "graphics/Rect.h"
#include "graphics/gl/Objects.h"
#include "graphics/gl/Program.h"

namespace vexil::graphics {
class Canvas;
}

namespace vexil::graphics::gl {

class OverlayCompositor {
public:
    // Null when the shaders can't be built in the current context.
    static std::unique_ptr<OverlayCompositor> create();

    // Fills `area` of a 32-bit canvas without alpha with the mark.
    static void mark(Canvas& canvas, const Rect& area);
    // Copies the unmarked pixels of `area` of the canvas into its copy through `framebuffer`,
    // whose colour attachment is that texture (rows top-down as the canvas's), or into the
    // window's back buffer (framebuffer 0, rows bottom-up) when `windowHeight` is its height.
    // Leaves the baseline's bindings behind.
    void composite(const Canvas& canvas, const Rect& area, GLuint framebuffer, int windowHeight = 0);

private:
    explicit OverlayCompositor(Program program);

    Program program_;
    VertexArray quad_;
    Texture overlay_;
    GLint origin_ = -1, rowFlip_ = -1;
};

}  // namespace vexil::graphics::gl
