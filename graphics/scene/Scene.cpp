#include "graphics/scene/Scene.h"

#include "graphics/gl/scene/GlRenderer.h"

namespace vexil::graphics::scene {
namespace {

// Handles count up for the whole process, so a handle from an earlier scene is never valid again.
HandleTable<texture::Texture, std::shared_ptr<texture::Texture>>& textureHandles() {
    static HandleTable<texture::Texture, std::shared_ptr<texture::Texture>> table;
    return table;
}

HandleTable<texture::Brush, std::unique_ptr<texture::Brush>>& brushHandles() {
    static HandleTable<texture::Brush, std::unique_ptr<texture::Brush>> table;
    return table;
}

template <class Table>
void empty(Table& table) {
    while (!table.empty()) table.remove(table.firstHandle());
}

}  // namespace

std::unique_ptr<Scene> Scene::create(gl::Context& context, texture::CanvasStore& canvases, int width, int height,
                                     const PixelFormat& displayFormat) {
    auto renderer = GlRenderer::create(context, width, height);
    if (!renderer) return nullptr;
    const DeviceCaps caps = renderer->caps();
    texture::TextureSizeRules rules;
    rules.maxWidth = rules.maxHeight = renderer->maxTextureSize();
    texture::TextureDevice device{rules, texture::TextureFormatTable(texture::glTextureFormats(), displayFormat)};
    return std::make_unique<Scene>(std::move(renderer), caps, canvases, std::move(device));
}

Scene::Scene(std::unique_ptr<RenderBackend> backend, DeviceCaps caps, texture::CanvasStore& canvases,
             texture::TextureDevice device)
    : backend_(std::move(backend)), driver_(*backend_, caps), textures_(canvases, std::move(device)) {}

Scene::~Scene() {
    freeAllBrushes();
    freeAllTextures();
}

uint32_t Scene::addTexture(std::shared_ptr<texture::Texture> texture) {
    return textureHandles().add(std::move(texture));
}

texture::Texture* Scene::texture(uint32_t handle) const { return textureHandles().find(handle); }

std::shared_ptr<texture::Texture> Scene::sharedTexture(uint32_t handle) const {
    texture::Texture* found = texture(handle);
    return found ? found->shared_from_this() : nullptr;
}

void Scene::freeTexture(uint32_t handle) { textureHandles().remove(handle); }
void Scene::freeAllTextures() { empty(textureHandles()); }

uint32_t Scene::addBrush(texture::Brush brush) {
    return brushHandles().add(std::make_unique<texture::Brush>(std::move(brush)));
}

texture::Brush* Scene::brush(uint32_t handle) const { return brushHandles().find(handle); }
void Scene::freeBrush(uint32_t handle) { brushHandles().remove(handle); }
void Scene::freeAllBrushes() { empty(brushHandles()); }

}  // namespace vexil::graphics::scene
