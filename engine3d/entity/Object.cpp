#include "engine3d/entity/Object.h"

#include "engine3d/anim/Animator.h"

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

void Object::reset() {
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

}  // namespace vexil::engine3d
