/*
 * Keeps a tree of nodes and works out their transforms on demand. Setters write the local values
 * and mark the caches stale; reading a transform rebuilds it, first bringing the parent's up to
 * date. So a node with a fresh world transform has only fresh ancestors, which lets invalidation
 * stop early. World scale and rotation bypass these caches and are multiplied up the parent chain
 * at each call.
 */
#include "engine3d/entity/Entity.h"

#include <algorithm>
#include <stdexcept>

namespace vexil::engine3d {

Entity::Entity(const Entity& other)
    : stale_(kLocalStale | kWorldStale),
      rotation_(other.rotation_),
      position_(other.position_),
      scale_(other.scale_),
      name_(other.name_) {}

Entity::~Entity() {
    // The list is moved out and each child's parent cleared before the delete, so that a child's
    // destructor doesn't search and erase from the list being walked.
    std::vector<Entity*> children = std::move(children_);
    for (Entity* child : children) {
        child->parent_ = nullptr;
        delete child;
    }
    if (parent_) std::erase(parent_->children_, this);
}

void Entity::setParent(Entity* parent) {
    // Checked before anything changes, so the tree is intact when this throws.
    if (parent && isSelfOrAncestorOf(parent)) throw std::logic_error("entity parent loop");
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    invalidateWorld();
}

bool Entity::isSelfOrAncestorOf(const Entity* other) const {
    for (; other; other = other->parent_)
        if (other == this) return true;
    return false;
}

Entity* Entity::findChild(std::string_view name) {
    if (name_ == name) return this;
    for (Entity* child : children_)
        if (Entity* found = child->findChild(name)) return found;
    return nullptr;
}

std::unique_ptr<Entity> Entity::copyTree() const {
    std::unique_ptr<Entity> copy = clone();
    if (!copy) return nullptr;
    for (const Entity* child : children_) {
        // Ownership passes from the unique_ptr to the children list of the copy, whose destructor
        // deletes it. Appending in turn keeps the order.
        if (std::unique_ptr<Entity> childCopy = child->copyTree()) childCopy.release()->setParent(copy.get());
    }
    return copy;
}

void Entity::localChanged() {
    stale_ |= kLocalStale;
    invalidateWorld();
}

void Entity::invalidateWorld() {
    // A stale node already has a stale subtree, so repeated moves between two queries cost one
    // walk down, not one each.
    if (stale_ & kWorldStale) return;
    stale_ |= kWorldStale;
    for (Entity* child : children_) child->invalidateWorld();
}

void Entity::setPosition(const Vector& position) {
    position_ = position;
    localChanged();
}

void Entity::setRotation(const Quat& rotation) {
    rotation_ = rotation.normalized();
    localChanged();
}

void Entity::setScale(const Vector& scale) {
    scale_ = scale;
    localChanged();
}

const Transform& Entity::localTransform() {
    if (stale_ & kLocalStale) {
        local_ = Transform::of(position_, rotation_, scale_);
        stale_ &= ~kLocalStale;
    }
    return local_;
}

void Entity::setLocalTransform(const Transform& t) {
    position_ = t.v;
    // Lengths are never negative: an axis scaled by -2 comes back with scale 2.
    scale_ = {t.m.i.length(), t.m.j.length(), t.m.k.length()};
    rotation_ = Quat::fromMatrix(t.m).normalized();
    localChanged();
}

const Transform& Entity::worldTransform() {
    if (stale_ & kWorldStale) {
        // The parent goes on the left: with an unrotated, unscaled parent at x = 10, a child at
        // local x = 1 is at world x = 11.
        world_ = parent_ ? parent_->worldTransform() * localTransform() : localTransform();
        stale_ &= ~kWorldStale;
    }
    return world_;
}

Vector Entity::worldScale() {
    // A scale of (2, 1, 1) under a parent's world scale of (3, 3, 3) gives (6, 3, 3).
    worldScale_ = parent_ ? scale_ * parent_->worldScale() : scale_;
    return worldScale_;
}

Quat Entity::worldRotation() {
    worldRotation_ = parent_ ? parent_->worldRotation() * rotation_ : rotation_;
    return worldRotation_;
}

void Entity::setWorldPosition(const Vector& p) { setPosition(parent_ ? parent_->worldTransform().inverse() * p : p); }

void Entity::setWorldScale(const Vector& s) { setScale(parent_ ? s / parent_->worldScale() : s); }

// The conjugate serves as the inverse only for unit quaternions, which is why setRotation
// normalises.
void Entity::setWorldRotation(const Quat& q) { setRotation(parent_ ? parent_->worldRotation().conjugate() * q : q); }

void Entity::setWorldTransform(const Transform& t) {
    setLocalTransform(parent_ ? parent_->worldTransform().inverse() * t : t);
}

}  // namespace vexil::engine3d
