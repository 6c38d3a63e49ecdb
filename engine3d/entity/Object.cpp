#include "engine3d/entity/Object.h"

namespace vexil::engine3d {

void Object::reset() {
    velocity = {};
    previousWorld = worldTransform();
}

}  // namespace vexil::engine3d
