// One animation key as a loader hands it to an entity's pending key set, in engine space.
#pragma once

#include <cstdint>

#include "engine3d/geom/Quat.h"

namespace vexil::engine3d {

struct LoaderKey {
    enum class Kind : uint8_t { position, rotation, scale };
    Kind kind = Kind::position;
    int32_t frame = 0;
    Vector vector;  // position or scale
    Quat rotation;  // rotation
};

}  // namespace vexil::engine3d
