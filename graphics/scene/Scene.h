// The 3D scene of a display: the scene driver over its GL renderer, the textures (cache,
// filters, texture directory) and the texture and brush handles the program holds. Made by
// Graphics3D, destroyed with the display or by EndGraphics.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "graphics/scene/SceneDriver.h"
#include "graphics/texture/Brush.h"
#include "graphics/texture/TextureLibrary.h"
#include "host/HandleTable.h"

namespace vexil::graphics {
namespace gl {
class Context;
}

namespace scene {

class GlRenderer;

class Scene {
public:
    // Null when the context can't render a scene of width x height.
    static std::unique_ptr<Scene> create(gl::Context& context, texture::CanvasStore& canvases, int width, int height,
                                         const PixelFormat& displayFormat);
    // A scene on the null renderer, for a display without a GL context: it renders nothing
    // but clears, and everything else works as on the GPU.
    static std::unique_ptr<Scene> createWithoutGpu(texture::CanvasStore& canvases, const PixelFormat& displayFormat);
    // A scene over any backend.
    Scene(std::unique_ptr<RenderBackend> backend, DeviceCaps caps, texture::CanvasStore& canvases,
          texture::TextureDevice device);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    SceneDriver& driver() { return driver_; }
    texture::TextureLibrary& textures() { return textures_; }

    // The texture and brush handles of the program (never 0, never reused while the process
    // runs, also across scenes). Records they hold live on while entities or surfaces use them.
    uint32_t addTexture(std::shared_ptr<texture::Texture> texture);
    // The live texture, or "Texture does not exist".
    texture::Texture& texture(uint32_t handle) const { return textureHandles_.get(handle, "Texture"); }
    std::shared_ptr<texture::Texture> sharedTexture(uint32_t handle) const;
    void freeTexture(uint32_t handle) { textureHandles_.remove(handle); }
    uint32_t addBrush(texture::Brush brush);
    // The live brush, or "Brush does not exist".
    texture::Brush& brush(uint32_t handle) const { return brushHandles_.get(handle, "Brush"); }
    void freeBrush(uint32_t handle) { brushHandles_.remove(handle); }
    // Every texture / brush handle the program holds.
    void freeAllTextures() { textureHandles_.clear(); }
    void freeAllBrushes() { brushHandles_.clear(); }

    // Triangles the last RenderWorld drew, and the floating-point statistics of Stats3D.
    int64_t lastRenderTriangles = 0;
    std::array<float, 3> stats{};

private:
    std::unique_ptr<RenderBackend> backend_;
    SceneDriver driver_;
    texture::TextureLibrary textures_;
    // Brushes after textures: a brush shares its textures, and goes first.
    HandleTable<texture::Texture, std::shared_ptr<texture::Texture>> textureHandles_;
    HandleTable<texture::Brush, std::unique_ptr<texture::Brush>> brushHandles_;
};

}  // namespace scene
}  // namespace vexil::graphics
