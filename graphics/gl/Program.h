// A linked GLSL program made from vertex and fragment shader sources.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "graphics/gl/Gl.h"

namespace vexil::graphics::gl {

class Program {
public:
    Program() = default;
    // Compiles and links in the current context; an empty program (false) with the compiler's
    // or linker's log in `log` when either fails.
    static Program build(std::string_view vertexSource, std::string_view fragmentSource, std::string& log);
    ~Program() { reset(); }
    Program(Program&& other) noexcept : name_(std::exchange(other.name_, 0)) {}
    Program& operator=(Program&& other) noexcept;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    GLuint name() const { return name_; }
    explicit operator bool() const { return name_ != 0; }
    GLint uniform(const char* name) const { return glGetUniformLocation(name_, name); }
    void reset();

private:
    GLuint name_ = 0;
};

}  // namespace vexil::graphics::gl
