// The 3D commands of the graphics platform, linked by the 3D module in its group's order: the
// scene driver's settings, its counters, the texture commands and the brush commands.
#pragma once

#include <cstdint>

#include "graphics/scene/Scene.h"

namespace vexil {
class Registrar;
}

namespace vexil::graphics::scene {

// The open display's scene, or null.
Scene* currentScene();
// The scene for a command that makes something: "3D Graphics mode not set" in debug runs when
// there is none; elsewhere null, and the command gives 0.
Scene* sceneForCreation();
// The texture or brush a handle names; "Texture does not exist" / "Brush does not exist" in
// every mode otherwise.
texture::Texture& requireTexture(int32_t handle);
texture::Brush& requireBrush(int32_t handle);

void linkSceneSettingCommands(Registrar& r);  // HWMultiTex .. AmbientLight
void linkSceneCounterCommands(Registrar& r);  // ActiveTextures, TrisRendered, Stats3D
void linkTextureCommands(Registrar& r);
void linkBrushCommands(Registrar& r);

}  // namespace vexil::graphics::scene
