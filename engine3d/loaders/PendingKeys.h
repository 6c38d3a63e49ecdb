// Hands a loader's keys to an entity: each joins the entity's pending key set, which keeps the
// keys already there, until an animator is made over the entity.
#pragma once

#include <span>

#include "engine3d/entity/Object.h"
#include "engine3d/loaders/LoaderKey.h"

namespace vexil::engine3d {

void addPendingKeys(Object& object, std::span<const LoaderKey> keys);

}  // namespace vexil::engine3d
