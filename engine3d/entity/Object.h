// The concrete entity that takes part in the world's update: collision and pick settings, the
// state a collision sweep starts from, and what render tweening captures. A copy of a kind that
// keeps no data of its own worth copying (a camera, a light, a terrain) is a plain Object.
#pragma once

#include <vector>

#include "engine3d/anim/Animation.h"
#include "engine3d/collide/Collision.h"
#include "engine3d/entity/Entity.h"
#include "engine3d/geom/Box.h"

namespace vexil::engine3d {

class Animator;

class Object : public Entity {
public:
    Object();
    ~Object() override;

    std::unique_ptr<Entity> clone() const override { return std::unique_ptr<Entity>(new Object(*this)); }
    Object* getObject() override { return this; }

    // Sweeps a sphere of `radius` along `line` (world space) against this object's polygons
    // placed by `transform`; a contact before the state's time overwrites it. Kinds without
    // polygons never collide.
    virtual bool collide(const Line& line, float radius, CollisionState& state, const Transform& transform);
    // One step of the world's update: runs the animator, if any.
    virtual void animate(float elapsed);
    // Remembers the world position, scale and rotation the render tweens from (CaptureWorld).
    virtual void capture();
    // A reference that reads null once this object is destroyed (animators hold their objects so).
    std::shared_ptr<Object* const> link();

    // Forgets the past: no collisions, no velocity, and the next update sweeps nothing from
    // before now.
    void reset();

    // Moves the sounds it emits to where it is, then sets the render transform: the world
    // transform, or with a tween below 1 the captured state moved toward the current one by
    // `tween`. False when the object draws nothing.
    virtual bool beginRender(float tween);
    // Remembers a channel it plays (EmitSound), once, in the first free slot.
    void emitting(uint32_t channel);

    int collisionType = 0;  // 0: none
    float collisionRadius = 1;
    Box collisionBox{{-1, -1, -1}, {1, 1, 1}};
    int pickMode = 0;  // 0: not pickable
    bool obscurer = false;

    std::vector<Collision> collisions;  // of the last update
    Transform previousWorld;            // where the last update left it
    Vector velocity;                    // world units per unit of elapsed time
    float elapsed = 0;

    bool captured = false;
    Vector capturedPosition, capturedScale{1, 1, 1};
    Quat capturedRotation;
    Transform renderTransform;  // where the render pass draws it

    // The audio channels it plays, by handle; 0 is a free slot. Each follows it while it plays.
    std::vector<uint32_t> emittedChannels;

    // The keys SetAnimKey and the loaders set until a sequence is made of them.
    Animation pendingAnimation;
    // Plays the sequences of this object's hierarchy; destroyed with the object.
    std::unique_ptr<Animator> animator;

protected:
    // Copies the settings; the update, collision, captured and animation state start empty
    // (a tree copy copies the animator once the whole tree is there).
    Object(const Object& other);

private:
    std::shared_ptr<Object*> link_;
};

}  // namespace vexil::engine3d
