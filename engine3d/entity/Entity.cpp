/*
 * Keeps the entity tree and works out transforms only when they are asked for. Setters store a
 * local value and mark caches stale through localChanged; localTransform and worldTransform
 * rebuild what is stale on the next read. World setters turn the wanted value into the parent's
 * space and then use the local setters, so there is one path for changes. Walks use explicit
 * stacks or parent links instead of recursion, so a deep tree can't exhaust the call stack.
 */
#include "engine3d/entity/Entity.h"

#include <algorithm>
#include <stdexcept>

namespace vexil::engine3d {

// The cached matrices are not copied, hence both stale bits. The handle stays 0 and the copy is in
// no world list until someone enters it.
Entity::Entity(const Entity& other)
    : stale_(kLocalStale | kWorldStale),
      rotation_(other.rotation_),
      position_(other.position_),
      scale_(other.scale_),
      name_(other.name_) {}

namespace {

// The children of the entities being destroyed, while the outermost destruction deletes them one
// by one: each entity's own kind is destroyed with its children still attached, and no
// destructor runs inside another's deeper than one level.
thread_local std::vector<Entity*>* orphans = nullptr;

}  // namespace

Entity::~Entity() {
    if (parent_) std::erase(parent_->children_, this);
    // A child is deleted after this entity is gone, so its destructor must not reach back into
    // this children_ list.
    for (Entity* child : children_) child->parent_ = nullptr;
    if (orphans) {
        orphans->insert(orphans->end(), children_.begin(), children_.end());
        return;
    }
    std::vector<Entity*> pending = std::move(children_);
    orphans = &pending;
    // Deleting an entity appends its children to pending, which may move the vector's storage, so
    // the loop uses an index and reads the size each time. With A over B over C, pending starts as
    // B, gains C while B is deleted, and C follows.
    for (size_t i = 0; i < pending.size(); ++i) delete pending[i];
    orphans = nullptr;
}

void Entity::setParent(Entity* parent) {
    // Checked before anything changes, so a refused parent leaves the tree as it was.
    if (parent && isSelfOrAncestorOf(parent)) throw std::logic_error("entity parent loop");
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    // The local values are kept, so the entity generally moves in the world. Marking it stale also
    // keeps the subtree rule when an up-to-date entity is put under a stale parent.
    invalidateWorld();
}

bool Entity::isSelfOrAncestorOf(const Entity* other) const {
    if (other == this) return true;
    if (children_.empty()) return false;
    for (; other; other = other->parent_)
        if (other == this) return true;
    return false;
}

Entity* Entity::findChild(std::string_view name) {
    SmallStack<Entity*> stack;
    stack.push(this);
    while (!stack.empty()) {
        Entity* entity = stack.pop();
        if (entity->name_ == name) return entity;
        // Pushed last to first so that the first child is popped first; among equal names the
        // first in pre-order wins.
        for (size_t i = entity->children_.size(); i-- > 0;) stack.push(entity->children_[i]);
    }
    return nullptr;
}

std::unique_ptr<Entity> Entity::copyTree() const {
    std::unique_ptr<Entity> copy = clone();
    if (!copy) return nullptr;
    struct Pending {
        const Entity* original;
        Entity* copyParent;
    };
    SmallStack<Pending> stack;
    for (size_t i = children_.size(); i-- > 0;) stack.push({children_[i], copy.get()});
    // Pre-order, so each parent's copies are attached in the children's order.
    while (!stack.empty()) {
        const Pending next = stack.pop();
        std::unique_ptr<Entity> childCopy = next.original->clone();
        // The children of a skipped entity are never pushed, so its whole subtree is left out,
        // even kinds that could be copied.
        if (!childCopy) continue;
        Entity* placed = childCopy.release();
        placed->setParent(next.copyParent);
        for (size_t i = next.original->children_.size(); i-- > 0;) stack.push({next.original->children_[i], placed});
    }
    return copy;
}

void Entity::localChanged() {
    stale_ |= kLocalStale;
    invalidateWorld();
}

void Entity::invalidateWorld() {
    // Repeated moves between two reads stop here, so only the first one walks the subtree.
    if (stale_ & kWorldStale) return;
    stale_ |= kWorldStale;
    if (children_.empty()) return;
    // A stale entity has a stale subtree already; only entities with children wait on the stack.
    SmallStack<Entity*> parents;
    for (Entity* entity = this;;) {
        for (Entity* child : entity->children_) {
            if (child->stale_ & kWorldStale) continue;
            child->stale_ |= kWorldStale;
            if (!child->children_.empty()) parents.push(child);
        }
        if (parents.empty()) return;
        entity = parents.pop();
    }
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
    // The matrix is split into three parts and later rebuilt from them, so any shear in it is
    // lost.
    position_ = t.v;
    scale_ = {t.m.i.length(), t.m.j.length(), t.m.k.length()};
    rotation_ = Quat::fromMatrix(t.m).normalized();
    localChanged();
}

const Transform& Entity::worldTransform() {
    if (!(stale_ & kWorldStale)) return world_;
    // With no parent or an up-to-date one, a single step is enough and no stack is needed.
    if (!parent_ || !(parent_->stale_ & kWorldStale)) {
        updateWorld();
        return world_;
    }
    // Above the first ancestor that is up to date every one is.
    SmallStack<Entity*> stale;
    // This entity is pushed first and its topmost stale ancestor last, so popping updates parents
    // before children. Stale siblings along the way stay stale until they are read.
    for (Entity* entity = this; entity && (entity->stale_ & kWorldStale); entity = entity->parent_) stale.push(entity);
    while (!stale.empty()) stale.pop()->updateWorld();
    return world_;
}

void Entity::updateWorld() {
    // Reads the parent's cached matrix without checking it, so the caller must have updated the
    // parent first.
    world_ = parent_ ? parent_->world_ * localTransform() : localTransform();
    stale_ &= ~kWorldStale;
}

SmallStack<Entity*> Entity::pathFromRoot() {
    SmallStack<Entity*> path;
    for (Entity* entity = this; entity; entity = entity->parent_) path.push(entity);
    return path;
}

Vector Entity::worldScale() {
    SmallStack<Entity*> path = pathFromRoot();
    // The path holds at least this entity, so the first pop always has a value. A root scale of
    // (2, 2, 2) over a child's (1, 3, 1) gives (2, 6, 2).
    Vector scale = path.pop()->scale_;
    while (!path.empty()) scale = path.pop()->scale_ * scale;
    return scale;
}

Quat Entity::worldRotation() {
    SmallStack<Entity*> path = pathFromRoot();
    Quat rotation = path.pop()->rotation_;
    while (!path.empty()) rotation = rotation * path.pop()->rotation_;
    return rotation;
}

void Entity::setWorldPosition(const Vector& p) { setPosition(parent_ ? parent_->worldTransform().inverse() * p : p); }

// Undoes the parent's scale by component: a wanted 6 under a parent's 2 is stored as 3.
void Entity::setWorldScale(const Vector& s) { setScale(parent_ ? s / parent_->worldScale() : s); }

// The conjugate stands in for the inverse, which holds for unit quaternions; setRotation keeps
// stored rotations at unit length.
void Entity::setWorldRotation(const Quat& q) { setRotation(parent_ ? parent_->worldRotation().conjugate() * q : q); }

void Entity::setWorldTransform(const Transform& t) {
    setLocalTransform(parent_ ? parent_->worldTransform().inverse() * t : t);
}

}  // namespace vexil::engine3d
