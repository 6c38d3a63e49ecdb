// Shows a canvas in the window through OpenGL: one texture upload per presentation, drawn as
// one quad, 1:1 from the top-left corner or stretched over the whole client area.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct SDL_Window;

namespace vexil::graphics {

class Canvas;

class GlPresenter {
public:
    // Null when the window has no OpenGL context (then nothing is ever presented).
    static std::unique_ptr<GlPresenter> create(SDL_Window* window, void* context);
    ~GlPresenter();
    GlPresenter(const GlPresenter&) = delete;
    GlPresenter& operator=(const GlPresenter&) = delete;

    void present(const Canvas& canvas, bool stretched);
    // Whether buffer swaps wait for the vertical blank.
    void setVerticalSync(bool on);

private:
    struct Gl;
    GlPresenter(SDL_Window* window, void* context, std::unique_ptr<Gl> gl);
    void upload(const Canvas& canvas);

    SDL_Window* window_;
    void* context_;
    std::unique_ptr<Gl> gl_;
    uint32_t texture_ = 0;
    int textureWidth_ = 0, textureHeight_ = 0;
    int verticalSync_ = -1;
    std::vector<uint32_t> staging_;
};

}  // namespace vexil::graphics
