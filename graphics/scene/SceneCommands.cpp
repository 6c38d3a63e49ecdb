// The scene driver's settings and counters.
#include "graphics/scene/SceneCommands.h"

#include "graphics/GraphicsState.h"
#include "host/Runtime.h"
#include "host/VxEx.h"

namespace vexil::graphics::scene {
namespace {

// Settings without a scene: "3D Graphics mode not set" in debug runs, ignored elsewhere.
SceneDriver* driverForSetting() {
    // The scene is looked up afresh for each command, and a null result turns the setting into a
    // no-op in the caller's if.
    Scene* scene = currentScene();
    if (!scene && runtime::debugMode()) runtimeError("3D Graphics mode not set");
    return scene ? &scene->driver() : nullptr;
}

void HWMultiTex(int32_t enable) {
    if (SceneDriver* driver = driverForSetting()) driver->setMultiTexture(enable != 0);
}
void WBuffer(int32_t enable) {
    // The driver grants this only where the device can w-buffer and has a 16-bit depth buffer;
    // elsewhere the setting stays off.
    if (SceneDriver* driver = driverForSetting()) driver->setWBuffer(enable != 0);
}
void Dither(int32_t enable) {
    if (SceneDriver* driver = driverForSetting()) driver->setDither(enable != 0);
}
void AntiAlias(int32_t enable) {
    if (SceneDriver* driver = driverForSetting()) driver->setAntialias(enable != 0);
}
void WireFrame(int32_t enable) {
    if (SceneDriver* driver = driverForSetting()) driver->setWireframe(enable != 0);
}
void AmbientLight(float red, float green, float blue) {
    // Components arrive as 0 to 255 and the driver takes 0 to 1. It clamps while packing them, so
    // 300 becomes about 1.18 and is stored as 255.
    if (SceneDriver* driver = driverForSetting()) driver->setAmbient(red / 255, green / 255, blue / 255);
}

int32_t ActiveTextures() {
    Scene* scene = currentScene();
    // Without a scene a counter gives 0 and raises no error, even in debug runs, unlike the
    // settings above.
    return scene ? scene->textures().activeTextures() : 0;
}

int32_t TrisRendered() {
    Scene* scene = currentScene();
    return scene ? int32_t(scene->lastRenderTriangles) : 0;
}

float Stats3D(int32_t type) {
    Scene* scene = currentScene();
    // The range is tested before the cast to size_t, so -1 gives 0 instead of indexing as a huge
    // number.
    return scene && type >= 0 && type < int32_t(scene->stats.size()) ? scene->stats[size_t(type)] : 0;
}

}  // namespace

Scene* currentScene() {
    GraphicsState& state = graphicsState();
    // Null covers two cases, no display and a display that has no scene, so callers need only one
    // test.
    return state.display ? state.display->scene() : nullptr;
}

Scene* sceneForCreation() {
    Scene* scene = currentScene();
    if (!scene && runtime::debugMode()) runtimeError("3D Graphics mode not set");
    return scene;
}

texture::Texture& requireTexture(int32_t handle) {
    Scene* scene = currentScene();
    // The dereference below relies on handleError not returning when there is no scene.
    if (!scene) handleError("Texture does not exist", uint32_t(handle));
    return scene->texture(uint32_t(handle));
}

texture::Brush& requireBrush(int32_t handle) {
    Scene* scene = currentScene();
    if (!scene) handleError("Brush does not exist", uint32_t(handle));
    return scene->brush(uint32_t(handle));
}

std::span<const CommandLink> sceneSettingCommands() {
    // Static, so that the span handed out stays valid after the call.
    static const CommandLink table[] = {
        command<&HWMultiTex>("HWMultiTex%enable"), command<&WBuffer>("WBuffer%enable"),
        command<&Dither>("Dither%enable"),         command<&AntiAlias>("AntiAlias%enable"),
        command<&WireFrame>("WireFrame%enable"),   command<&AmbientLight>("AmbientLight#red#green#blue"),
    };
    return table;
}

std::span<const CommandLink> sceneCounterCommands() {
    static const CommandLink table[] = {
        command<&ActiveTextures>("%ActiveTextures"),
        command<&TrisRendered>("%TrisRendered"),
        command<&Stats3D>("#Stats3D%type"),
    };
    return table;
}

}  // namespace vexil::graphics::scene
