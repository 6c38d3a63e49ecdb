// The scene driver's settings and counters.
#include "graphics/scene/SceneCommands.h"

#include "graphics/GraphicsState.h"
#include "host/Registrar.h"
#include "host/Runtime.h"
#include "host/VxEx.h"

namespace vexil::graphics::scene {
namespace {

// Settings without a scene: "3D Graphics mode not set" in debug runs, ignored elsewhere.
SceneDriver* driverForSetting() {
    Scene* scene = currentScene();
    if (!scene && runtime::debugMode()) runtimeError("3D Graphics mode not set");
    return scene ? &scene->driver() : nullptr;
}

void HWMultiTex(int32_t enable) {
    if (SceneDriver* driver = driverForSetting()) driver->setMultiTexture(enable != 0);
}
void WBuffer(int32_t enable) {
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
    if (SceneDriver* driver = driverForSetting()) driver->setAmbient(red / 255, green / 255, blue / 255);
}

int32_t ActiveTextures() {
    Scene* scene = currentScene();
    return scene ? scene->textures().activeTextures() : 0;
}

int32_t TrisRendered() {
    Scene* scene = currentScene();
    return scene ? int32_t(scene->lastRenderTriangles) : 0;
}

float Stats3D(int32_t type) {
    Scene* scene = currentScene();
    return scene && type >= 0 && type < int32_t(scene->stats.size()) ? scene->stats[size_t(type)] : 0;
}

}  // namespace

Scene* currentScene() {
    GraphicsState& state = graphicsState();
    return state.display ? state.display->scene() : nullptr;
}

Scene* sceneForCreation() {
    Scene* scene = currentScene();
    if (!scene && runtime::debugMode()) runtimeError("3D Graphics mode not set");
    return scene;
}

texture::Texture& requireTexture(int32_t handle) {
    Scene* scene = currentScene();
    if (!scene) runtimeError("Texture does not exist");
    return scene->texture(uint32_t(handle));
}

texture::Brush& requireBrush(int32_t handle) {
    Scene* scene = currentScene();
    if (!scene) runtimeError("Brush does not exist");
    return scene->brush(uint32_t(handle));
}

void linkSceneSettingCommands(Registrar& r) {
    r.function<&HWMultiTex>("HWMultiTex%enable");
    r.function<&WBuffer>("WBuffer%enable");
    r.function<&Dither>("Dither%enable");
    r.function<&AntiAlias>("AntiAlias%enable");
    r.function<&WireFrame>("WireFrame%enable");
    r.function<&AmbientLight>("AmbientLight#red#green#blue");
}

void linkSceneCounterCommands(Registrar& r) {
    r.function<&ActiveTextures>("%ActiveTextures");
    r.function<&TrisRendered>("%TrisRendered");
    r.function<&Stats3D>("#Stats3D%type");
}

}  // namespace vexil::graphics::scene
