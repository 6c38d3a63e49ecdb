// One step of the world (UpdateWorld): every object in the world, in the order shown, is
// animated, then, when its collision type has table entries, swept from where the last step left
// it to where it stands now against the objects it collides with, and stopped or slid along
// what it met.
#pragma once

#include "engine3d/collide/CollisionTable.h"
#include "engine3d/entity/World.h"

namespace vexil::engine3d {

void updateWorld(World& world, const CollisionTable& table, float elapsed);

// The collision step of one mover (part of updateWorld): records its contacts on it and on what
// it met, and sets its world position where the response leaves it.
void collideMover(World& world, const CollisionTable::Destinations& destinations, Object& mover);

}  // namespace vexil::engine3d
