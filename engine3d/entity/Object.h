// The concrete entity that takes part in the world's update: collision and pick settings, the
// state a collision sweep starts from, and what render tweening captures. A copy of a kind that
// keeps no data of its own worth copying (a camera, a light, a terrain) is a plain Object.
#pragma once

#include "engine3d/entity/Entity.h"
#include "engine3d/geom/Box.h"

namespace vexil::engine3d {

class Object : public Entity {
public:
    Object() = default;

    std::unique_ptr<Entity> clone() const override { return std::unique_ptr<Entity>(new Object(*this)); }
    Object* getObject() override { return this; }

    // Forgets the past: the next update sweeps nothing from before now.
    void reset();

    // Remembers the world position, scale and rotation as the start of render tweening.
    virtual void capture();
    // Sets the render transform: the world transform, or with a tween below 1 the captured
    // state moved toward the current one by `tween`. False when the object draws nothing.
    virtual bool beginRender(float tween);

    int collisionType = 0;  // 0: none
    float collisionRadius = 1;
    Box collisionBox{{-1, -1, -1}, {1, 1, 1}};
    int pickMode = 0;  // 0: not pickable
    bool obscurer = false;

    Transform previousWorld;  // where the last update left it
    Vector velocity;          // world units per unit of elapsed time
    float elapsed = 0;

    bool captured = false;
    Vector capturedPosition, capturedScale{1, 1, 1};
    Quat capturedRotation;
    Transform renderTransform;  // where the render pass draws it

protected:
    // Copies the settings; the update, collision and captured state start empty.
    Object(const Object& other)
        : Entity(other),
          collisionType(other.collisionType),
          collisionRadius(other.collisionRadius),
          collisionBox(other.collisionBox),
          pickMode(other.pickMode),
          obscurer(other.obscurer) {}
};

}  // namespace vexil::engine3d
