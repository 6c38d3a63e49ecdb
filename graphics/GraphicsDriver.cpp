/*
 * Runs an open display from its first canvas to its last frame. Opening loads the default font,
 * makes the canvases and only then gives the window its display; canvases pass through adopt into
 * a handle table that owns them. Drawing moves a canvas's change counter, which lets refresh, and
 * flip on a single canvas, skip a frame already presented. Presentation chooses between plain
 * black, a bare buffer swap and a quad drawn by the presenter. The presenter and a scene rendered
 * with GL share one context, so teardown follows a fixed order.
 */
#include "graphics/GraphicsDriver.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>
#include <utility>

#include "graphics/GlPresenter.h"
#include "graphics/ImageFile.h"
#include "graphics/Movie.h"
#include "graphics/gl/CanvasTexture.h"
#include "graphics/gl/Context.h"
#include "graphics/gl/WindowFrame.h"
#include "graphics/scene/Scene.h"

namespace vexil::graphics {
namespace {

// Canvas, font and movie handles count up for the whole process, so none is reused while a
// program runs.
HandleSource canvasHandles, fontHandles, movieHandles;

bool validSide(int side) { return side >= 1 && side <= Canvas::kMaxSide; }

}  // namespace

PixelFormat displayFormat(int depth) {
    switch (depth) {
        case 16: return PixelFormat::rgb565();
        case 24: return PixelFormat::rgb888();
        default: return PixelFormat::xrgb8888();
    }
}

std::unique_ptr<GraphicsDriver> GraphicsDriver::open(AppWindow& window, const DisplaySettings& settings) {
    if (!validSide(settings.width) || !validSide(settings.height)) return nullptr;
    if (settings.depth != 16 && settings.depth != 24 && settings.depth != 32) return nullptr;
    // A window holds one display at a time, so the earlier one must be destroyed before another
    // can open.
    if (window.display()) return nullptr;
    std::unique_ptr<GraphicsDriver> driver(new GraphicsDriver(window, settings));
    // The font has to come before the canvases, because adopt gives each canvas whatever
    // defaultFont_ holds at that moment. Any early return from here on destroys the half-built
    // driver, and the destructor copes with that.
    driver->defaultFontHandle_ = driver->loadFont("courier", 12, 0);
    driver->defaultFont_ = driver->font(driver->defaultFontHandle_);
    if (!driver->defaultFont_) return nullptr;
    auto front = Canvas::create(settings.width, settings.height, driver->format_);
    if (!front) return nullptr;
    // Equal handles mark a display with a single canvas; flip tests for this to decide whether
    // there are pixels to exchange.
    driver->front_ = driver->back_ = driver->adopt(std::move(front));
    if (settings.state == DisplayState::FullScreen) {
        auto back = Canvas::create(settings.width, settings.height, driver->format_);
        if (!back) return nullptr;
        driver->back_ = driver->adopt(std::move(back));
    }
    // Both counts start at the fresh canvas's value: refresh then has nothing to show, and present
    // can tell a display that was never drawn on.
    driver->lastPresented_ = driver->openedChangeCount_ = driver->front().changeCount();
    // A windowed display's canvas is shown 1:1, so scenes may render straight into the window.
    gl::WindowFrame::showCanvas(settings.state == DisplayState::Windowed ? &driver->front() : nullptr);
    if (!settings.glWhenNeeded) driver->openGl();  // before the window shows: it may be made again
    window.openDisplay(*driver, settings.state, settings.width, settings.height);
    // The window has just taken the display's size (full screen: the screen's), which a context
    // made before it may not have seen yet.
    if (driver->gl_) driver->gl_->fitWindowSize();
    return driver;
}

GraphicsDriver::GraphicsDriver(AppWindow& window, const DisplaySettings& settings)
    : window_(window),
      settings_(settings),
      format_(displayFormat(settings.depth)),
      scaleFilter_(scaleFilter()),
      fonts_(fontHandles),
      canvases_(canvasHandles),
      movies_(movieHandles) {}

GraphicsDriver::~GraphicsDriver() {
    destroyScene();  // first: its textures are canvases of this display
    if (front_) gl::WindowFrame::showCanvas(nullptr);
    // A driver dropped halfway through open was never given to the window, which must then be left
    // alone.
    if (window_.display() == this) window_.closeDisplay();
    movies_.clear();  // before the canvases they draw into
    // The presenter was made from the context, and canvases keep their GPU copies, so both go
    // before gl_.
    presenter_.reset();
    canvases_.clear();
    gl_.reset();
}

// The one way into the canvas table: the driver and default font are set before the table takes
// ownership, so no canvas can be reached by handle without them.
uint32_t GraphicsDriver::adopt(std::unique_ptr<Canvas> canvas) {
    canvas->setDriver(this);
    canvas->setFont(defaultFont_);
    return canvases_.add(std::move(canvas));
}

uint32_t GraphicsDriver::createCanvas(int width, int height, int flags) {
    auto canvas = Canvas::create(width, height, format_, flags);
    return canvas ? adopt(std::move(canvas)) : 0;
}

uint32_t GraphicsDriver::loadCanvas(const std::string& path, int flags) {
    auto canvas = loadImageFile(path, format_, flags);
    return canvas ? adopt(std::move(canvas)) : 0;
}

gl::Context* GraphicsDriver::openGl() {
    // The attempt is made once, whether or not it succeeds. A null gl_ with glTaken_ set means
    // this display has no usable GL, and later calls return null at once.
    if (!glTaken_) {
        glTaken_ = true;
        void* context = window_.openGlContext();
        gl_ = gl::Context::attach(window_.sdlWindow(), context);
    }
    return gl_.get();
}

bool GraphicsDriver::createScene() {
    if (scene_) return false;
    if (openGl()) {
        scene_ = scene::Scene::create(*gl_, *this, settings_.width, settings_.height, format_);
    } else {
        static bool warned = false;
        // exchange returns the old value, so the warning appears once per process even if scenes
        // are made again and again.
        if (!std::exchange(warned, true)) {
            std::fprintf(stderr, "vexil: warning: no OpenGL context; 3D renders draw only their clears\n");
            std::fflush(stderr);
        }
        scene_ = scene::Scene::createWithoutGpu(*this, format_);
    }
    return scene_ != nullptr;
}

void GraphicsDriver::destroyScene() {
    // GL deletes objects in whichever context is current, so the display's own context is selected
    // before the scene goes.
    if (scene_ && gl_) gl_->makeCurrent();
    scene_.reset();
}

void GraphicsDriver::freeCanvas(uint32_t handle) {
    // The front and back buffers must outlive every other canvas, since front() and back()
    // dereference the lookup without a null check. Requests to free them are ignored.
    if (handle != front_ && handle != back_) canvases_.remove(handle);
}

uint32_t GraphicsDriver::openMovie(const std::string& path) {
    auto movie = Movie::open(*this, path);
    if (!movie) return 0;
    return movies_.add(std::move(movie));
}

Movie* GraphicsDriver::movie(uint32_t handle) const { return movies_.find(handle); }

void GraphicsDriver::closeMovie(uint32_t handle) { movies_.remove(handle); }

uint32_t GraphicsDriver::loadFont(const std::string& name, int height, int style) {
    auto font = Font::load(name, height, style, format_, settings_.width);
    if (!font) return 0;
    return fonts_.add(std::move(font));
}

void GraphicsDriver::freeFont(uint32_t handle) {
    Font* freed = fonts_.find(handle);
    if (!freed || handle == defaultFontHandle_) return;
    // No canvas is left pointing at a freed font.
    canvases_.forEach([&](uint32_t, Canvas& canvas) {
        if (canvas.font() == freed) canvas.setFont(defaultFont_);
    });
    fonts_.remove(handle);
}

void GraphicsDriver::waitVerticalBlank() {
    using namespace std::chrono;
    constexpr auto kFrame = duration_cast<steady_clock::duration>(duration<double>(1.0 / 60));
    const auto now = steady_clock::now().time_since_epoch();
    // The clock's time modulo one frame is the time since the last tick, and the rest of the frame
    // is slept. At 40 ms with frames of about 16.7 ms, 6.7 ms have passed, so the sleep is about
    // 10 ms and ends at the 50 ms tick. Exactly on a tick it waits a whole frame.
    std::this_thread::sleep_for(kFrame - now % kFrame);
}

void GraphicsDriver::flip(bool verticalSync) {
    if (verticalSync) waitVerticalBlank();
    if (front_ != back_) {
        // Pixels are exchanged, not handles, so front_ and back_ keep naming the same canvases and
        // a program's buffer handles stay valid across flips.
        front().swapPixels(back());
    } else if (front().changeCount() == lastPresented_) {
        return;
    }
    // Any wait asked for was already done by waitVerticalBlank; a synchronised swap could add a
    // second one.
    if (openGl()) gl_->setVerticalSync(false);
    present();
}

void GraphicsDriver::present() {
    // Recorded before any of the returns below, so refresh stays quiet until the canvas changes
    // again, whichever path is taken.
    lastPresented_ = front().changeCount();
    // Until anything is drawn, a display that takes GL when needed shows black without it.
    if (!glTaken_ && settings_.glWhenNeeded && front().changeCount() == openedChangeCount_) {
        window_.showBlack();
        return;
    }
    // A render drawn straight into the window with nothing drawn on the CPU since is one swap.
    if (openGl() && gl_->makeCurrent() && gl::WindowFrame::presentBySwap(front(), *gl_)) return;
    GlPresenter* presenter = this->presenter();
    if (!presenter) return;
    gl::CanvasTexture::settleWindow();  // the quad covers the back buffer
    switch (settings_.state) {
        case DisplayState::Windowed: presenter->present(front(), false); break;
        case DisplayState::WindowedScaled:
            presenter->presentScaled(front(), PictureFit::Stretched, scaleFilter_);
            break;
        default: presenter->presentScaled(front(), PictureFit::Fitted, scaleFilter_); break;
    }
}

GlPresenter* GraphicsDriver::presenter() {
    // Its shaders are compiled at the first presentation: a program that never shows a frame
    // doesn't pay for them.
    if (!presenter_ && !presenterFailed_ && openGl()) {
        presenter_ = GlPresenter::create(*gl_);
        // A failure is remembered, so shaders that don't build aren't tried again on every frame.
        presenterFailed_ = !presenter_;
    }
    return presenter_.get();
}

void GraphicsDriver::refresh() {
    if (front().changeCount() != lastPresented_) present();
}

int64_t GraphicsDriver::totalVideoMemory() {
    const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
    return pages > 0 && pageSize > 0 ? int64_t(pages) * pageSize : 0;
}

int64_t GraphicsDriver::availableVideoMemory() const {
    int64_t used = 0;
    // Pitch times height counts a row's padding too, and the product is taken in 64 bits. The
    // front and back buffers are in the table and so are included.
    canvases_.forEach([&](uint32_t, const Canvas& canvas) { used += int64_t(canvas.pitch()) * canvas.height(); });
    const int64_t total = totalVideoMemory();
    return total > used ? total - used : 0;
}

void GraphicsDriver::backupSurfaces() {
    canvases_.forEach([](uint32_t, Canvas& canvas) { canvas.backUp(); });
}

void GraphicsDriver::restoreSurfaces() {
    front().restore();
    back().restore();
    canvases_.forEach([](uint32_t, Canvas& canvas) { canvas.restore(); });
}

}  // namespace vexil::graphics
