// Sprites: made plain or with a loaded texture, then rolled, scaled, moved on their handle and
// given a view mode.
#include "basic/StringArgument.h"
#include "engine3d/commands/EntityArguments.h"
#include "engine3d/commands/KindCommands.h"
#include "engine3d/kinds/Sprite.h"
#include "graphics/scene/SceneCommands.h"
#include "host/Runtime.h"
#include "host/VxEx.h"
#include "platform/LoadAttempt.h"

namespace vexil::engine3d {
namespace {

constexpr float kRadiansPerDegree = 0.017453292f;

// The sprite an argument names. Another kind of entity is an error in debug runs; elsewhere the
// command leaves it alone.
Sprite* spriteArgument(int32_t handle) {
    Model* model = requireEntity(handle).getModel();
    Sprite* sprite = model ? model->getSprite() : nullptr;
    if (!sprite && runtime::debugMode()) runtimeError("Entity is not a sprite");
    return sprite;
}

int32_t CreateSprite(int32_t parent) { return created(std::make_unique<Sprite>(), parent); }

// Additive unless the texture was loaded with alpha.
int32_t LoadSprite(vxStr* file, int32_t flags, int32_t parent) {
    StringArgument name(file);
    requireWorld();
    parentArgument(parent);
    graphics::scene::Scene* scene = graphics::scene::currentScene();
    if (!scene) return 0;
    LoadAttempt attempt("LoadSprite", name.text());
    std::shared_ptr<graphics::texture::Texture> texture = scene->textures().load(name.text(), flags);
    if (!texture || !texture->frame(0)) return attempt.failed();
    auto sprite = std::make_unique<Sprite>();
    sprite->brush.setBlend(texture->hasAlpha() ? graphics::texture::kBlendAlpha : graphics::texture::kBlendAdd);
    sprite->brush.setTexture(0, std::move(texture), 0);
    return created(std::move(sprite), parent);
}

void RotateSprite(int32_t handle, float angle) {
    if (Sprite* sprite = spriteArgument(handle)) sprite->angle = angle * kRadiansPerDegree;
}

void ScaleSprite(int32_t handle, float x, float y) {
    if (Sprite* sprite = spriteArgument(handle)) {
        sprite->scaleX = x;
        sprite->scaleY = y;
    }
}

void HandleSprite(int32_t handle, float x, float y) {
    if (Sprite* sprite = spriteArgument(handle)) {
        sprite->handleX = x;
        sprite->handleY = y;
    }
}

void SpriteViewMode(int32_t handle, int32_t mode) {
    if (Sprite* sprite = spriteArgument(handle)) sprite->viewMode = mode;
}

const CommandLink kCommands[] = {
    command<&CreateSprite>("%CreateSprite%parent=0"),
    command<&LoadSprite>("%LoadSprite$file%texture_flags=1%parent=0"),
    command<&RotateSprite>("RotateSprite%sprite#angle"),
    command<&ScaleSprite>("ScaleSprite%sprite#x_scale#y_scale"),
    command<&HandleSprite>("HandleSprite%sprite#x_handle#y_handle"),
    command<&SpriteViewMode>("SpriteViewMode%sprite%view_mode"),
};

}  // namespace

std::span<const CommandLink> spriteCommands() { return kCommands; }

}  // namespace vexil::engine3d
