#include "graphics/GlPresenter.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include "graphics/Canvas.h"

namespace vexil::graphics {

// The few fixed-function entry points presentation needs, looked up in the context's library.
struct GlPresenter::Gl {
    void(APIENTRY* GenTextures)(GLsizei, GLuint*);
    void(APIENTRY* DeleteTextures)(GLsizei, const GLuint*);
    void(APIENTRY* BindTexture)(GLenum, GLuint);
    void(APIENTRY* TexParameteri)(GLenum, GLenum, GLint);
    void(APIENTRY* TexImage2D)(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*);
    void(APIENTRY* TexSubImage2D)(GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, const void*);
    void(APIENTRY* PixelStorei)(GLenum, GLint);
    void(APIENTRY* Viewport)(GLint, GLint, GLsizei, GLsizei);
    void(APIENTRY* ClearColor)(GLfloat, GLfloat, GLfloat, GLfloat);
    void(APIENTRY* Clear)(GLbitfield);
    void(APIENTRY* Enable)(GLenum);
    void(APIENTRY* Disable)(GLenum);
    void(APIENTRY* MatrixMode)(GLenum);
    void(APIENTRY* LoadIdentity)();
    void(APIENTRY* Ortho)(GLdouble, GLdouble, GLdouble, GLdouble, GLdouble, GLdouble);
    void(APIENTRY* Begin)(GLenum);
    void(APIENTRY* End)();
    void(APIENTRY* TexCoord2f)(GLfloat, GLfloat);
    void(APIENTRY* Vertex2f)(GLfloat, GLfloat);

    template <class F>
    static bool load(F& entry, const char* name) {
        entry = reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
        return entry != nullptr;
    }
    bool loadAll() {
        return load(GenTextures, "glGenTextures") && load(DeleteTextures, "glDeleteTextures") &&
               load(BindTexture, "glBindTexture") && load(TexParameteri, "glTexParameteri") &&
               load(TexImage2D, "glTexImage2D") && load(TexSubImage2D, "glTexSubImage2D") &&
               load(PixelStorei, "glPixelStorei") && load(Viewport, "glViewport") && load(ClearColor, "glClearColor") &&
               load(Clear, "glClear") && load(Enable, "glEnable") && load(Disable, "glDisable") &&
               load(MatrixMode, "glMatrixMode") && load(LoadIdentity, "glLoadIdentity") && load(Ortho, "glOrtho") &&
               load(Begin, "glBegin") && load(End, "glEnd") && load(TexCoord2f, "glTexCoord2f") &&
               load(Vertex2f, "glVertex2f");
    }
};

std::unique_ptr<GlPresenter> GlPresenter::create(SDL_Window* window, void* context) {
    if (!window || !context || SDL_GL_MakeCurrent(window, context) != 0) return nullptr;
    auto gl = std::make_unique<Gl>();
    if (!gl->loadAll()) return nullptr;
    return std::unique_ptr<GlPresenter>(new GlPresenter(window, context, std::move(gl)));
}

GlPresenter::GlPresenter(SDL_Window* window, void* context, std::unique_ptr<Gl> gl)
    : window_(window), context_(context), gl_(std::move(gl)) {
    gl_->GenTextures(1, &texture_);
}

GlPresenter::~GlPresenter() {
    if (SDL_GL_MakeCurrent(window_, context_) == 0) gl_->DeleteTextures(1, &texture_);
}

void GlPresenter::setVerticalSync(bool on) {
    if (verticalSync_ == int(on)) return;
    verticalSync_ = int(on);
    SDL_GL_SetSwapInterval(on ? 1 : 0);
}

// Standard 32-bit pixels and 24-bit rows that hold whole pixels go up as they are; every other
// layout is converted to 32-bit BGRA through the format's exact read routine first.
void GlPresenter::upload(const Canvas& canvas) {
    const PixelFormat& format = canvas.format();
    const int width = canvas.width(), height = canvas.height(), bpp = format.bytesPerPixel();
    gl_->BindTexture(GL_TEXTURE_2D, texture_);
    if (width != textureWidth_ || height != textureHeight_) {
        gl_->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl_->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        gl_->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl_->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl_->TexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        textureWidth_ = width;
        textureHeight_ = height;
    }
    gl_->PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    const bool direct = format.isStandard() && (bpp == 4 || (bpp == 3 && canvas.pitch() % 3 == 0));
    if (direct) {
        gl_->PixelStorei(GL_UNPACK_ROW_LENGTH, canvas.pitch() / bpp);
        gl_->TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, bpp == 4 ? GL_BGRA : GL_BGR, GL_UNSIGNED_BYTE,
                           canvas.pixels());
    } else {
        staging_.resize(size_t(width) * size_t(height));
        uint32_t* out = staging_.data();
        for (int y = 0; y < height; ++y) {
            const uint8_t* in = canvas.address(0, y);
            for (int x = 0; x < width; ++x, in += bpp) *out++ = format.readPixel(in);
        }
        gl_->PixelStorei(GL_UNPACK_ROW_LENGTH, width);
        gl_->TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, staging_.data());
    }
    gl_->PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

void GlPresenter::present(const Canvas& canvas, bool stretched) {
    if (SDL_GL_MakeCurrent(window_, context_) != 0) return;
    upload(canvas);
    int clientWidth = 0, clientHeight = 0;
    SDL_GL_GetDrawableSize(window_, &clientWidth, &clientHeight);
    gl_->Viewport(0, 0, clientWidth, clientHeight);
    gl_->ClearColor(0, 0, 0, 1);
    gl_->Clear(GL_COLOR_BUFFER_BIT);
    gl_->MatrixMode(GL_PROJECTION);
    gl_->LoadIdentity();
    gl_->Ortho(0, clientWidth, clientHeight, 0, -1, 1);
    gl_->MatrixMode(GL_MODELVIEW);
    gl_->LoadIdentity();
    gl_->Disable(GL_BLEND);
    gl_->Disable(GL_DEPTH_TEST);
    gl_->Enable(GL_TEXTURE_2D);
    const float right = stretched ? float(clientWidth) : float(canvas.width());
    const float bottom = stretched ? float(clientHeight) : float(canvas.height());
    gl_->Begin(GL_QUADS);
    gl_->TexCoord2f(0, 0);
    gl_->Vertex2f(0, 0);
    gl_->TexCoord2f(1, 0);
    gl_->Vertex2f(right, 0);
    gl_->TexCoord2f(1, 1);
    gl_->Vertex2f(right, bottom);
    gl_->TexCoord2f(0, 1);
    gl_->Vertex2f(0, bottom);
    gl_->End();
    gl_->Disable(GL_TEXTURE_2D);
    SDL_GL_SwapWindow(window_);
}

}  // namespace vexil::graphics
