// GL objects owned the C++ way: each wrapper makes one object of its kind in the current
// context and deletes it when destroyed (with the context current, as every use of it is).
// Moving hands the object over; a moved-from or default-made wrapper holds 0.
#pragma once

#include <utility>

#include "graphics/gl/Gl.h"

namespace vexil::graphics::gl {

template <class Kind>
class Object {
public:
    Object() = default;
    static Object make() {
        Object object;
        Kind::generate(1, &object.name_);
        return object;
    }
    ~Object() { reset(); }
    Object(Object&& other) noexcept : name_(std::exchange(other.name_, 0)) {}
    Object& operator=(Object&& other) noexcept {
        if (this != &other) {
            reset();
            name_ = std::exchange(other.name_, 0);
        }
        return *this;
    }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    GLuint name() const { return name_; }
    explicit operator bool() const { return name_ != 0; }
    void reset() {
        if (name_) Kind::destroy(1, &name_);
        name_ = 0;
    }

private:
    GLuint name_ = 0;
};

// GL's Gen/Delete pairs, looked up at the call: epoxy resolves them for the current context.
#define VEXIL_GL_OBJECT_KIND(Kind, gen, del)                                   \
    struct Kind##Kind {                                                        \
        static void generate(GLsizei n, GLuint* names) { gen(n, names); }      \
        static void destroy(GLsizei n, const GLuint* names) { del(n, names); } \
    };                                                                         \
    using Kind = Object<Kind##Kind>;

VEXIL_GL_OBJECT_KIND(Texture, glGenTextures, glDeleteTextures)
VEXIL_GL_OBJECT_KIND(Buffer, glGenBuffers, glDeleteBuffers)
VEXIL_GL_OBJECT_KIND(Framebuffer, glGenFramebuffers, glDeleteFramebuffers)
VEXIL_GL_OBJECT_KIND(Renderbuffer, glGenRenderbuffers, glDeleteRenderbuffers)
VEXIL_GL_OBJECT_KIND(VertexArray, glGenVertexArrays, glDeleteVertexArrays)
VEXIL_GL_OBJECT_KIND(Sampler, glGenSamplers, glDeleteSamplers)

#undef VEXIL_GL_OBJECT_KIND

}  // namespace vexil::graphics::gl
