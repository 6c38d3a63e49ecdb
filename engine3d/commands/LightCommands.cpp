// Lights: creation, colour, range and spot cone.
#include "engine3d/commands/EntityArguments.h"
#include "engine3d/commands/RenderCommands.h"
#include "engine3d/kinds/Light.h"
#include "graphics/scene/SceneCommands.h"
#include "host/VxEx.h"

namespace vexil::engine3d {
namespace {

Light& requireLight(int32_t handle) {
    Light* light = requireEntity(handle).getLight();
    if (!light) runtimeError("Entity is not a light");
    return *light;
}

int32_t CreateLight(int32_t type, int32_t parent) {
    // Checked here so that a missing 3D mode is reported before a light is built; created()
    // resolves the world again along with the parent.
    requireWorld();
    graphics::scene::Scene* scene = graphics::scene::currentScene();
    // The light is constructed even when there is no current scene, and then receives a null
    // driver.
    return created(std::make_unique<Light>(scene ? &scene->driver() : nullptr, type), parent);
}

// Scales 0..255 to 0..1 without clamping, so 510 gives 2 and a negative value stays negative.
void LightColor(int32_t light, float red, float green, float blue) {
    requireLight(light).setColor(red / 255, green / 255, blue / 255);
}

void LightRange(int32_t light, float range) { requireLight(light).setRange(range); }

void LightConeAngles(int32_t light, float inner, float outer) { requireLight(light).setConeAngles(inner, outer); }

const CommandLink kCommands[] = {
    command<&CreateLight>("%CreateLight%type=1%parent=0"),
    command<&LightColor>("LightColor%light#red#green#blue"),
    command<&LightRange>("LightRange%light#range"),
    command<&LightConeAngles>("LightConeAngles%light#inner_angle#outer_angle"),
};

}  // namespace

std::span<const CommandLink> lightCommands() { return kCommands; }

}  // namespace vexil::engine3d
