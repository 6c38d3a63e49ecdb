// Moving, turning and pointing entities, and the angles between them. Angles in radians.
#pragma once

#include "engine3d/entity/Entity.h"

namespace vexil::engine3d {

// Along the entity's own axes, in the parent's units (the entity's scale does not apply).
void moveEntity(Entity& entity, const Vector& step);
void translateEntity(Entity& entity, const Vector& step, bool global);
// Global: about the world axes (turn * world rotation); else about the entity's own axes.
void turnEntity(Entity& entity, const Quat& turn, bool global);
// Faces the entity's +z towards `target` (a world position), then rolls.
void pointEntity(Entity& entity, const Vector& target, float roll);
// Turns one axis (1: x, 2: y, else z) towards `direction` by `rate` of the way.
void alignToVector(Entity& entity, const Vector& direction, int axis, float rate);
// The turn from the source's forward axis to the direction of the target, wrapped to [-pi, pi).
float deltaYaw(Entity& source, Entity& target);
float deltaPitch(Entity& source, Entity& target);

}  // namespace vexil::engine3d
