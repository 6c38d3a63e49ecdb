#include "engine3d/entity/Object.h"

#include "engine3d/geom/Quat.h"

namespace vexil::engine3d {

void Object::reset() {
    velocity = {};
    previousWorld = worldTransform();
}

void Object::capture() {
    capturedPosition = worldPosition();
    capturedScale = worldScale();
    capturedRotation = worldRotation();
    captured = true;
}

bool Object::beginRender(float tween) {
    if (tween == 1 || !captured) {
        renderTransform = worldTransform();
        return true;
    }
    const Vector position = capturedPosition + (worldPosition() - capturedPosition) * tween;
    const Vector scale = capturedScale + (worldScale() - capturedScale) * tween;
    renderTransform = Transform::of(position, slerp(capturedRotation, worldRotation(), tween), scale);
    return true;
}

}  // namespace vexil::engine3d
