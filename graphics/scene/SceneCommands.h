// The 3D commands of the graphics platform as tables the 3D module links in its group's order:
// the scene driver's settings, its counters, the texture commands and the brush commands.
#pragma once

#include <cstdint>
#include <span>

#include "graphics/scene/Scene.h"
#include "host/CommandLink.h"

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

// The command tables, linked in the group's order.
std::span<const CommandLink> sceneSettingCommands();  // HWMultiTex .. AmbientLight
std::span<const CommandLink> sceneCounterCommands();  // ActiveTextures, TrisRendered, Stats3D
std::span<const CommandLink> textureCommands();
std::span<const CommandLink> brushCommands();

}  // namespace vexil::graphics::scene
