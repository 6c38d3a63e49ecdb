// The open display: its front and back canvases, every other canvas made while it is open
// (by handle), the fonts loaded for it (by handle, with the default font among them), the
// movies opened on it (by handle), and presentation to the window. Closing the display
// (destroying the driver) frees them all.
//
// A windowed display has one canvas that is both the front and the back buffer; a full-screen
// display has two of the same size, whose pixels a flip exchanges.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "graphics/Canvas.h"
#include "graphics/Font.h"
#include "graphics/texture/TextureFrame.h"
#include "host/HandleTable.h"
#include "platform/AppWindow.h"
#include "platform/DisplaySettings.h"
#include "platform/Drivers.h"

namespace vexil::graphics {

class GlPresenter;
class Movie;
namespace gl {
class Context;
}
namespace scene {
class Scene;
}

struct DisplaySettings {
    int width = 0, height = 0;
    int depth = 0;  // 16, 24 or 32
    DisplayState state = DisplayState::Windowed;
    bool is3D = false;
};

class GraphicsDriver final : public DisplayDriver, public texture::CanvasStore {
public:
    // Opens the display in the window; null when a side is not in 1 .. Canvas::kMaxSide, the
    // depth is not 16, 24 or 32, or memory runs out.
    static std::unique_ptr<GraphicsDriver> open(AppWindow& window, const DisplaySettings& settings);
    ~GraphicsDriver() override;

    int width() const override { return settings_.width; }
    int height() const override { return settings_.height; }
    int depth() const { return settings_.depth; }
    const DisplaySettings& settings() const { return settings_; }

    Canvas& front() { return *canvases_.find(front_); }
    Canvas& back() { return *canvases_.find(back_); }
    uint32_t frontHandle() const { return front_; }
    uint32_t backHandle() const { return back_; }

    // A canvas of this display by handle, or null.
    Canvas* canvas(uint32_t handle) const { return canvases_.find(handle); }
    // A new canvas in the display's format, cleared to black; 0 when it can't be made.
    uint32_t createCanvas(int width, int height, int flags);
    // A canvas in the display's format holding the image file at `path` (a host path); 0 when
    // the file is not a readable image of an acceptable size.
    uint32_t loadCanvas(const std::string& path, int flags);
    // Frees a canvas other than the front and back buffers.
    void freeCanvas(uint32_t handle) override;
    // Takes a canvas made elsewhere (texture frames) and gives its handle.
    uint32_t adoptCanvas(std::unique_ptr<Canvas> canvas) override { return adopt(std::move(canvas)); }

    // Fonts: the default font ("courier", height 12, plain) is the font of every new canvas.
    // Loading gives 0 when the face can't be made. Freeing ignores the default font and
    // handles this display does not hold; canvases that had the freed font get the default one.
    Font& defaultFont() { return *defaultFont_; }
    uint32_t defaultFontHandle() const { return defaultFontHandle_; }
    uint32_t loadFont(const std::string& name, int height, int style);
    Font* font(uint32_t handle) const { return fonts_.find(handle); }
    void freeFont(uint32_t handle);

    // Movies by handle, never reused while the process runs. openMovie gives 0 when the file
    // can't be played; closing an unknown handle does nothing.
    uint32_t openMovie(const std::string& path);
    Movie* movie(uint32_t handle) const;
    void closeMovie(uint32_t handle);

    // Presents the back buffer (full screen: exchanges it with the front buffer first).
    void flip(bool verticalSync);
    // Waits for the start of the next vertical blank of a 60 Hz display clock.
    static void waitVerticalBlank();

    // Video memory: the machine's memory, less the canvases' pixels.
    static int64_t totalVideoMemory();
    int64_t availableVideoMemory() const;

    // The window's GL context, or null where it has none (the dummy video driver) or its GL is
    // too old; whoever draws with it leaves its baseline state behind (graphics/gl/Gl.h).
    gl::Context* glContext() const { return gl_.get(); }

    // The 3D scene (Graphics3D): false when one exists or the context can't render one. The
    // scene goes with the display, or earlier by destroyScene.
    bool createScene();
    void destroyScene();
    scene::Scene* scene() const { return scene_.get(); }

    void backupSurfaces() override;
    void restoreSurfaces() override;
    void present() override;
    void refresh() override;

private:
    GraphicsDriver(AppWindow& window, const DisplaySettings& settings);
    uint32_t adopt(std::unique_ptr<Canvas> canvas);

    AppWindow& window_;
    DisplaySettings settings_;
    PixelFormat format_;
    ScaleFilter scaleFilter_;  // read when the display opens
    // Fonts before canvases: canvases only point at fonts, and are destroyed first.
    // Handles of each kind come from one source for the whole process, so a handle of an
    // earlier display is never one of this display's.
    HandleTable<Font, std::unique_ptr<Font>> fonts_;
    Font* defaultFont_ = nullptr;
    uint32_t defaultFontHandle_ = 0;
    HandleTable<Canvas, std::unique_ptr<Canvas>> canvases_;
    uint32_t front_ = 0, back_ = 0;
    HandleTable<Movie, std::unique_ptr<Movie>> movies_;
    std::unique_ptr<gl::Context> gl_;
    std::unique_ptr<GlPresenter> presenter_;
    std::unique_ptr<scene::Scene> scene_;
    uint32_t lastPresented_ = 0;
};

// The canvas format of each display depth: 16-bit 565, 24-bit and 32-bit RGB.
PixelFormat displayFormat(int depth);

}  // namespace vexil::graphics
