// A window with a GL context, a scene on it and a target canvas the size of the frame, for the
// benchmarks that render through the scene driver; flip shows the target as Flip does.
#pragma once

#include <memory>
#include <vector>

#include "graphics/Canvas.h"
#include "graphics/GlPresenter.h"
#include "graphics/gl/Context.h"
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

struct SceneWindow {
    DefaultDebugger debugger;
    std::unique_ptr<AppWindow> window;
    std::unique_ptr<graphics::gl::Context> context;
    Canvases canvases;
    std::unique_ptr<graphics::scene::Scene> scene;
    std::unique_ptr<graphics::GlPresenter> presenter;
    std::unique_ptr<graphics::Canvas> target;

    SceneWindow(int width, int height) {
        using namespace graphics;
        window = AppWindow::create("", &debugger);
        if (void* gl = window ? window->openGlContext() : nullptr)
            context = gl::Context::attach(window->sdlWindow(), gl);
        if (context) scene = scene::Scene::create(*context, canvases, width, height, PixelFormat::xrgb8888());
        if (context) presenter = GlPresenter::create(*context);
        target = Canvas::create(width, height, PixelFormat::xrgb8888());
    }
    ~SceneWindow() { target.reset(); }  // its texture goes while the context is there

    // Flip: the back buffer shown from its texture, uploaded first only if the CPU drew last.
    void flip() {
        if (presenter) presenter->present(*target, false);
    }
};

}  // namespace vexil::bench
