// A window with a GL context, a scene on it and a target canvas the size of the frame, for the
// benchmarks that render through the scene driver; flip shows the target as Flip does.
#pragma once

#include <memory>
#include <vector>

#include "graphics/Canvas.h"
#include "graphics/GlPresenter.h"
#include "graphics/gl/CanvasTexture.h"
#include "graphics/gl/Context.h"
#include "graphics/gl/WindowFrame.h"
#include "graphics/scene/Scene.h"
#include "host/Debugger.h"
#include "platform/AppWindow.h"

namespace vexil::bench {

// Canvases held for texture frames.
class Canvases final : public graphics::texture::CanvasStore {
public:
    uint32_t adoptCanvas(std::unique_ptr<graphics::Canvas> canvas) override {
        held_.push_back(std::move(canvas));
        return uint32_t(held_.size());
    }
    void freeCanvas(uint32_t handle) override { held_[handle - 1].reset(); }

private:
    std::vector<std::unique_ptr<graphics::Canvas>> held_;
};

// The window shown at the frame's size, as a display shows it.
struct ShownDisplay final : DisplayDriver {
    ShownDisplay(int width, int height) : width_(width), height_(height) {}
    int width_, height_;
    int width() const override { return width_; }
    int height() const override { return height_; }
};

struct SceneWindow {
    DefaultDebugger debugger;
    ShownDisplay shown;
    std::unique_ptr<AppWindow> window;
    std::unique_ptr<graphics::gl::Context> context;
    Canvases canvases;
    std::unique_ptr<graphics::scene::Scene> scene;
    std::unique_ptr<graphics::GlPresenter> presenter;
    std::unique_ptr<graphics::Canvas> target;

    SceneWindow(int width, int height) : shown(width, height) {
        using namespace graphics;
        window = AppWindow::create("", &debugger);
        if (window) window->openDisplay(shown, DisplayState::Windowed, width, height);
        if (void* gl = window ? window->openGlContext() : nullptr)
            context = gl::Context::attach(window->sdlWindow(), gl);
        if (context) scene = scene::Scene::create(*context, canvases, width, height, PixelFormat::xrgb8888());
        if (context) presenter = GlPresenter::create(*context);
        target = Canvas::create(width, height, PixelFormat::xrgb8888());
        gl::WindowFrame::showCanvas(target.get());  // shown 1:1, as a windowed display's canvas
    }
    ~SceneWindow() {
        graphics::gl::WindowFrame::showCanvas(nullptr);
        target.reset();  // its texture goes while the context is there
    }

    // Flip: a render straight into the window is swapped; else the back buffer is shown from its
    // texture, uploaded first only if the CPU drew last.
    void flip() {
        if (!context || graphics::gl::WindowFrame::presentBySwap(*target, *context)) return;
        graphics::gl::CanvasTexture::settleWindow();
        if (presenter) presenter->present(*target, false);
    }
};

}  // namespace vexil::bench
