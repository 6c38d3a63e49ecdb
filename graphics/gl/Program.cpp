/*
 * Turns a vertex and a fragment shader source into a linked GL program and owns its name. The
 * build compiles both stages and links them; a failure at either step gives back an object holding
 * name 0, with the driver's text in the caller's log. A move leaves 0 behind, so one object at a
 * time deletes the program.
 */
#include "graphics/gl/Program.h"

namespace vexil::graphics::gl {
namespace {

// A shader's or program's info log.
template <class GetLength, class GetLog>
std::string infoLog(GLuint name, GLenum lengthName, GetLength getLength, GetLog getLog) {
    // The reported length counts the closing NUL and `written` doesn't: the log "abc" reports 4,
    // writes 3 and is cut to 3. One byte is the minimum, for a shader without a log.
    GLint length = 0;
    getLength(name, lengthName, &length);
    std::string log(size_t(length > 0 ? length : 1), '\0');
    GLsizei written = 0;
    getLog(name, GLsizei(log.size()), &written, log.data());
    log.resize(size_t(written));
    return log;
}

// A compiled shader, or 0 with its log.
GLuint compile(GLenum kind, std::string_view source, std::string& log) {
    const GLuint shader = glCreateShader(kind);
    const GLchar* text = source.data();
    // A string_view need not end in a NUL, so the length goes along.
    const GLint length = GLint(source.size());
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    log = infoLog(shader, GL_INFO_LOG_LENGTH, glGetShaderiv, glGetShaderInfoLog);
    glDeleteShader(shader);
    return 0;
}

}  // namespace

Program Program::build(std::string_view vertexSource, std::string_view fragmentSource, std::string& log) {
    log.clear();
    Program program;
    const GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource, log);
    if (!vertex) return program;
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentSource, log);
    if (!fragment) {
        glDeleteShader(vertex);
        return program;
    }
    program.name_ = glCreateProgram();
    glAttachShader(program.name_, vertex);
    glAttachShader(program.name_, fragment);
    glLinkProgram(program.name_);
    glDeleteShader(vertex);  // freed with the program
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program.name_, GL_LINK_STATUS, &ok);
    if (!ok) {
        log = infoLog(program.name_, GL_INFO_LOG_LENGTH, glGetProgramiv, glGetProgramInfoLog);
        // Deletes the program, so its log has to be read first.
        program.reset();
    }
    return program;
}

Program& Program::operator=(Program&& other) noexcept {
    if (this != &other) {
        reset();
        name_ = std::exchange(other.name_, 0);
    }
    return *this;
}

void Program::reset() {
    if (name_) glDeleteProgram(name_);
    name_ = 0;
}

}  // namespace vexil::graphics::gl
