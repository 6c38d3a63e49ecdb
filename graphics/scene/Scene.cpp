/*
 * Builds a scene over either the GL renderer or the null one, and hands out the program's texture
 * and brush handles. Both factories pair a backend with its capabilities and texture rules, then
 * pass them to the one constructor. Handle numbers come from sources that outlive every scene,
 * while the records belong to the scene's own tables.
 */
#include "graphics/scene/Scene.h"

#include "graphics/gl/scene/GlRenderer.h"
#include "graphics/scene/NullRenderer.h"

namespace vexil::graphics::scene {
namespace {

// One source per kind for the whole process, so a handle from an earlier scene is never valid again.
HandleSource textureHandleSource, brushHandleSource;

}  // namespace

std::unique_ptr<Scene> Scene::create(gl::Context& context, texture::CanvasStore& canvases, int width, int height,
                                     const PixelFormat& displayFormat) {
    auto renderer = GlRenderer::create(context, width, height);
    if (!renderer) return nullptr;
    // Read before the renderer is moved into the scene, which leaves this pointer null.
    const DeviceCaps caps = renderer->caps();
    texture::TextureSizeRules rules;
    rules.maxWidth = rules.maxHeight = renderer->maxTextureSize();
    texture::TextureDevice device{rules, texture::TextureFormatTable(texture::glTextureFormats(), displayFormat)};
    return std::make_unique<Scene>(std::move(renderer), caps, canvases, std::move(device));
}

std::unique_ptr<Scene> Scene::createWithoutGpu(texture::CanvasStore& canvases, const PixelFormat& displayFormat) {
    // With no device to ask, the size rules and capabilities keep their defaults.
    texture::TextureDevice device{texture::TextureSizeRules{},
                                  texture::TextureFormatTable(texture::glTextureFormats(), displayFormat)};
    return std::make_unique<Scene>(std::make_unique<NullRenderer>(), DeviceCaps{}, canvases, std::move(device));
}

// Members initialise in declaration order, so backend_ must stay declared before driver_, which is
// built from *backend_.
Scene::Scene(std::unique_ptr<RenderBackend> backend, DeviceCaps caps, texture::CanvasStore& canvases,
             texture::TextureDevice device)
    : backend_(std::move(backend)),
      driver_(*backend_, caps),
      textures_(canvases, std::move(device)),
      textureHandles_(textureHandleSource),
      brushHandles_(brushHandleSource) {}

Scene::~Scene() = default;

uint32_t Scene::addTexture(std::shared_ptr<texture::Texture> texture) {
    return textureHandles_.add(std::move(texture));
}

std::shared_ptr<texture::Texture> Scene::sharedTexture(uint32_t handle) const {
    texture::Texture* found = textureHandles_.find(handle);
    // Joins the ownership the table already has instead of starting a second count, which would
    // delete the texture twice.
    return found ? found->shared_from_this() : nullptr;
}

uint32_t Scene::addBrush(texture::Brush brush) {
    return brushHandles_.add(std::make_unique<texture::Brush>(std::move(brush)));
}

}  // namespace vexil::graphics::scene
