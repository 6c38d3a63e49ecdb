// Entity arguments of commands, checked in every mode.
#pragma once

#include <cstdint>

#include "engine3d/commands/Scene3D.h"

namespace vexil::engine3d {

// A live entity; "Entity does not exist" otherwise.
Entity& requireEntity(int32_t handle);
// Null for 0, else a live entity.
Entity* optionalEntity(int32_t handle);
// The entity as an Object or a Model; "Entity is not an object" / "Entity is not a model".
Object& requireObject(int32_t handle);
Model& requireModel(int32_t handle);
// The entity as a Camera; "Entity is not a camera".
Camera& requireCamera(int32_t handle);

// For commands that make entities: the world ("3D Graphics mode not set") and the parent
// argument (0 for none; "Parent entity does not exist").
World& requireWorld();
Entity* parentArgument(int32_t handle);
// Adds a new entity by the creation protocol and gives its handle.
int32_t created(std::unique_ptr<Entity> entity, int32_t parent);

inline int32_t handleOf(const Entity* entity) { return entity ? int32_t(entity->handle()) : 0; }

}  // namespace vexil::engine3d
