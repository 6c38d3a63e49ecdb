// The brush commands: creating, loading and freeing brushes and setting their colour, alpha,
// shininess, texture layers, blend and effect bits.
#include "basic/StringArgument.h"
#include "graphics/scene/SceneCommands.h"
#include "host/VxEx.h"
#include "platform/LoadAttempt.h"

namespace vexil::graphics::scene {
namespace {

// Returns 0 when sceneForCreation() gives no scene; handles are never 0, so the two can't be
// confused. Channels arrive on a 0 to 255 scale and are stored divided by 255, so 51 becomes 0.2.
int32_t CreateBrush(float red, float green, float blue) {
    Scene* scene = sceneForCreation();
    if (!scene) return 0;
    texture::Brush brush;
    brush.setColor(red / 255, green / 255, blue / 255);
    return int32_t(scene->addBrush(std::move(brush)));
}

int32_t LoadBrush(vxStr* file, int32_t flags, float uScale, float vScale) {
    StringArgument name(file);
    Scene* scene = sceneForCreation();
    if (!scene) return 0;
    LoadAttempt attempt("LoadBrush", name.text());
    auto texture = scene->textures().load(name.text(), flags);
    // A texture without a first frame counts as a failed load too, so no brush is made for it.
    if (!texture || !texture->frame(0)) return attempt.failed();
    // The texture gets the reciprocals: a u_scale of 2 is set as 0.5. With both at 1 its scale is
    // left untouched.
    if (uScale != 1 || vScale != 1) texture->setScale(1 / uScale, 1 / vScale);
    texture::Brush brush;
    // The brush holds the texture by shared pointer and no texture handle is made, so the program
    // can reach it only through the brush.
    brush.setTexture(0, std::move(texture), 0);
    return int32_t(scene->addBrush(std::move(brush)));
}

void FreeBrush(int32_t brush) {
    // The handle is checked first, because the pointer from currentScene() is used without a test
    // of its own.
    requireBrush(brush);
    currentScene()->freeBrush(uint32_t(brush));
}

void BrushColor(int32_t brush, float red, float green, float blue) {
    requireBrush(brush).setColor(red / 255, green / 255, blue / 255);
}

void BrushAlpha(int32_t brush, float alpha) { requireBrush(brush).setAlpha(alpha); }
void BrushShininess(int32_t brush, float shininess) { requireBrush(brush).setShininess(shininess); }

void BrushTexture(int32_t brush, int32_t texture, int32_t frame, int32_t index) {
    texture::Brush& target = requireBrush(brush);
    requireTexture(texture);
    // Sharing ownership keeps the texture alive in the brush after its own handle is freed.
    // sharedTexture() gives null for an unknown handle, hence requireTexture() before it.
    target.setTexture(index, currentScene()->sharedTexture(uint32_t(texture)), frame);
}

void BrushBlend(int32_t brush, int32_t blend) { requireBrush(brush).setBlend(blend); }
void BrushFX(int32_t brush, int32_t fx) { requireBrush(brush).setFx(fx); }

}  // namespace

std::span<const CommandLink> brushCommands() {
    // Each string must match its function's parameters in order and type: $ for vxStr*, % for
    // int32_t, # for float, with defaults after =. The table is static, so the returned span stays
    // valid after the call.
    static const CommandLink table[] = {
        command<&CreateBrush>("%CreateBrush#red=255#green=255#blue=255"),
        command<&LoadBrush>("%LoadBrush$file%texture_flags=1#u_scale=1#v_scale=1"),
        command<&FreeBrush>("FreeBrush%brush"),
        command<&BrushColor>("BrushColor%brush#red#green#blue"),
        command<&BrushAlpha>("BrushAlpha%brush#alpha"),
        command<&BrushShininess>("BrushShininess%brush#shininess"),
        command<&BrushTexture>("BrushTexture%brush%texture%frame=0%index=0"),
        command<&BrushBlend>("BrushBlend%brush%blend"),
        command<&BrushFX>("BrushFX%brush%fx"),
    };
    return table;
}

}  // namespace vexil::graphics::scene
