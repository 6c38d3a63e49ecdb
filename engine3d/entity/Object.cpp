#include "engine3d/entity/Object.h"

#include "engine3d/anim/Animator.h"
#include "engine3d/geom/Quat.h"

namespace vexil::engine3d {

Object::Object() = default;

Object::Object(const Object& other)
    : Entity(other),
      collisionType(other.collisionType),
      collisionRadius(other.collisionRadius),
      collisionBox(other.collisionBox),
      pickMode(other.pickMode),
      obscurer(other.obscurer) {}

Object::~Object() {
    animator.reset();
    if (link_) *link_ = nullptr;
}

bool Object::collide(const Line&, float, CollisionState&, const Transform&) { return false; }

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

void Object::animate(float elapsed) {
    if (animator) animator->update(elapsed);
}

std::shared_ptr<Object* const> Object::link() {
    if (!link_) link_ = std::make_shared<Object*>(this);
    return link_;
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
