// A node of the scene graph: a name, a parent, ordered children it owns, and a local position,
// rotation and scale relative to the parent. Local and world transforms are cached and rebuilt
// when stale; a stale world transform implies stale world transforms in the whole subtree.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine3d/entity/SmallStack.h"
#include "engine3d/geom/Transform.h"

namespace vexil::engine3d {

class Object;
class Camera;
class Light;
class Model;
class Mirror;
class Listener;

class Entity {
public:
    virtual ~Entity();
    Entity& operator=(const Entity&) = delete;

    // A new entity of the same kind copied from this one (name and local values, not the tree);
    // null for a kind that can't be copied.
    virtual std::unique_ptr<Entity> clone() const { return nullptr; }
    // Kind queries: the entity as that kind, or null. The only type test of the engine.
    virtual Object* getObject() { return nullptr; }
    virtual Camera* getCamera() { return nullptr; }
    virtual Light* getLight() { return nullptr; }
    virtual Model* getModel() { return nullptr; }
    virtual Mirror* getMirror() { return nullptr; }
    virtual Listener* getListener() { return nullptr; }

    // The program's handle while the entity is live; 0 otherwise.
    uint32_t handle() const { return handle_; }
    void setHandle(uint32_t handle) { handle_ = handle; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    // Whether the entity is in the world's lists (shown).
    bool inWorld() const { return inWorld_; }
    void setInWorld(bool in) { inWorld_ = in; }

    // The tree. setParent appends to the new parent's children (none for null); a parent that is
    // this entity or one of its descendants is a logic error (see isSelfOrAncestorOf). Every
    // walk of a tree keeps its own stack, so trees of any depth and width are walked in linear
    // time; an entity is destroyed with its subtree the same way.
    Entity* parent() const { return parent_; }
    const std::vector<Entity*>& children() const { return children_; }
    void setParent(Entity* parent);
    // Walks up from `other`, unless this entity has no children (then only `other` itself can be
    // this): attaching a new entity costs nothing whatever the depth of its parent.
    bool isSelfOrAncestorOf(const Entity* other) const;
    // Pre-order search from this entity by exact name; null when none matches.
    Entity* findChild(std::string_view name);
    // This entity and its descendants, parents before children / children before parents;
    // siblings in order.
    template <class F>
    void forEachPreOrder(F&& f) {
        SmallStack<Entity*> stack;
        stack.push(this);
        while (!stack.empty()) {
            Entity& entity = *stack.pop();
            f(entity);
            for (size_t i = entity.children_.size(); i-- > 0;) stack.push(entity.children_[i]);
        }
    }
    template <class F>
    void forEachPostOrder(F&& f) {
        struct Visit {
            Entity* entity;
            size_t next;  // the child to visit next
        };
        SmallStack<Visit> stack;
        stack.push({this, 0});
        while (!stack.empty()) {
            Visit& visit = stack.top();
            if (visit.next < visit.entity->children_.size()) {
                Entity* child = visit.entity->children_[visit.next++];
                stack.push({child, 0});
            } else {
                f(*stack.pop().entity);
            }
        }
    }
    // Copies the subtree node by node with clone(); children keep their order. Null when this
    // kind can't be copied; descendants that can't are left out.
    std::unique_ptr<Entity> copyTree() const;

    // Local values, relative to the parent. A rotation is normalised when set.
    const Vector& position() const { return position_; }
    const Quat& rotation() const { return rotation_; }
    const Vector& scale() const { return scale_; }
    void setPosition(const Vector& position);
    void setRotation(const Quat& rotation);
    void setScale(const Vector& scale);
    const Transform& localTransform();
    // Position, the axes' lengths as scale, and the rotation of the orthonormalised matrix.
    void setLocalTransform(const Transform& transform);

    // World values: the parent's world transform * the local transform.
    const Transform& worldTransform();
    Vector worldPosition() { return worldTransform().v; }
    // The local scale times the parent's world scale, component by component; rotations ignored.
    Vector worldScale();
    Quat worldRotation();
    void setWorldPosition(const Vector& position);
    void setWorldScale(const Vector& scale);
    void setWorldRotation(const Quat& rotation);
    void setWorldTransform(const Transform& transform);

protected:
    Entity() = default;
    // Copies name and local values; both caches start stale. Parent and children are not copied.
    Entity(const Entity& other);

private:
    static constexpr uint8_t kLocalStale = 1, kWorldStale = 2;

    void localChanged();
    void invalidateWorld();
    // The world transform from the parent's, which is up to date.
    void updateWorld();
    // This entity and its ancestors, the root on top.
    SmallStack<Entity*> pathFromRoot();

    // What a frame of moves and world queries touches comes first.
    uint8_t stale_ = 0;
    bool inWorld_ = false;
    uint32_t handle_ = 0;
    Entity* parent_ = nullptr;
    std::vector<Entity*> children_;  // owned
    Quat rotation_;
    Vector position_;
    Vector scale_{1, 1, 1};
    Transform local_;
    Transform world_;
    std::string name_;
};

}  // namespace vexil::engine3d
