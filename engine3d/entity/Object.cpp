#include "engine3d/entity/Object.h"

namespace vexil::engine3d {

bool Object::collide(const Line&, float, CollisionState&, const Transform&) { return false; }

void Object::animate(float) {}

void Object::capture() {
    captured = true;
    capturedPosition = worldPosition();
    capturedScale = worldScale();
    capturedRotation = worldRotation();
}

void Object::reset() {
    collisions.clear();
    velocity = {};
    previousWorld = worldTransform();
}

}  // namespace vexil::engine3d
