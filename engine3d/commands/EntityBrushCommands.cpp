// The entity brush of a model: painting it with a brush and changing it as the brush commands
// change a brush.
#include "engine3d/commands/EntityArguments.h"
#include "engine3d/commands/EntityCommands.h"
#include "graphics/scene/SceneCommands.h"

namespace vexil::engine3d {
namespace {

using graphics::texture::Brush;

// The model's entity brush, marked for the render pass.
Brush& entityBrush(int32_t entity) {
    // The flag is raised before the caller makes its change, so the reference should be used at
    // once, as the setters below do.
    Model& model = requireModel(entity);
    model.brushChanged = true;
    return model.brush;
}

// Replaces the whole entity brush, so colour, alpha or textures set on it earlier do not carry
// over.
void PaintEntity(int32_t entity, int32_t brush) {
    Model& model = requireModel(entity);
    model.brush = graphics::scene::requireBrush(brush);
    model.brushChanged = true;
}

// Scales colours from 0..255 to 0..1 without clamping: 255, 51, 0 becomes 1, 0.2, 0.
void EntityColor(int32_t entity, float red, float green, float blue) {
    entityBrush(entity).setColor(red / 255, green / 255, blue / 255);
}

void EntityAlpha(int32_t entity, float alpha) { entityBrush(entity).setAlpha(alpha); }
void EntityShininess(int32_t entity, float shininess) { entityBrush(entity).setShininess(shininess); }

void EntityTexture(int32_t entity, int32_t texture, int32_t frame, int32_t index) {
    Model& model = requireModel(entity);
    // Called only as a check, its result unused; the next line fetches the shared texture the
    // brush is given. The command takes frame before index, while setTexture takes index first.
    graphics::scene::requireTexture(texture);
    model.brush.setTexture(index, graphics::scene::currentScene()->sharedTexture(uint32_t(texture)), frame);
    model.brushChanged = true;
}

void EntityBlend(int32_t entity, int32_t blend) { entityBrush(entity).setBlend(blend); }
void EntityFX(int32_t entity, int32_t fx) { entityBrush(entity).setFx(fx); }

const CommandLink kCommands[] = {
    command<&PaintEntity>("PaintEntity%entity%brush"),
    command<&EntityColor>("EntityColor%entity#red#green#blue"),
    command<&EntityAlpha>("EntityAlpha%entity#alpha"),
    command<&EntityShininess>("EntityShininess%entity#shininess"),
    command<&EntityTexture>("EntityTexture%entity%texture%frame=0%index=0"),
    command<&EntityBlend>("EntityBlend%entity%blend"),
    command<&EntityFX>("EntityFX%entity%fx"),
};

}  // namespace

std::span<const CommandLink> entityBrushCommands() { return kCommands; }

}  // namespace vexil::engine3d
