/*
 * Carries an object's state between updates and frames. Capturing stores a world-space pose, and
 * beginning a render blends from it to the current pose, after moving the playing sounds along.
 * Resetting makes the present pose the start of the next sweep. Links share one pointer cell that
 * the destructor sets to null.
 */
#include "engine3d/entity/Object.h"

#include "engine3d/anim/Animator.h"
#include "engine3d/geom/Quat.h"
#include "platform/audio/AudioDriver.h"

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

// World values are kept, not local ones, so a move of the parent is tweened as well.
void Object::capture() {
    captured = true;
    capturedPosition = worldPosition();
    capturedScale = worldScale();
    capturedRotation = worldRotation();
}

// The captured pose is left alone, so tweening still starts from the last capture.
void Object::reset() {
    collisions.clear();
    velocity = {};
    previousWorld = worldTransform();
}

void Object::animate(float elapsed) {
    if (animator) animator->update(elapsed);
}

std::shared_ptr<Object* const> Object::link() {
    // Made on first use and then shared, so that the destructor has a single cell to clear for all
    // holders.
    if (!link_) link_ = std::make_shared<Object*>(this);
    return link_;
}

void Object::emitting(uint32_t channel) {
    uint32_t* freeSlot = nullptr;
    for (uint32_t& slot : emittedChannels) {
        if (slot == channel) return;
        // Only noted here: the channel may still turn up in a later slot, and the scan must finish
        // before a free one is taken.
        if (!slot && !freeSlot) freeSlot = &slot;
    }
    if (freeSlot)
        *freeSlot = channel;
    else
        emittedChannels.push_back(channel);
}

bool Object::beginRender(float tween) {
    if (!emittedChannels.empty()) {
        AudioDriver* driver = audioDriver();
        const Vector at = worldPosition();
        for (uint32_t& handle : emittedChannels) {
            AudioChannel* channel = handle && driver ? driver->channel(handle) : nullptr;
            if (channel && channel->isPlaying())
                channel->set3d({at.x, at.y, at.z}, {velocity.x, velocity.y, velocity.z});
            else
                handle = 0;
        }
    }
    if (tween == 1 || !captured) {
        renderTransform = worldTransform();
        return true;
    }
    // From a captured x of 0 to a current x of 10, a tween of 0.25 draws at 2.5. Rotation uses
    // slerp instead, to stay a rotation.
    const Vector position = capturedPosition + (worldPosition() - capturedPosition) * tween;
    const Vector scale = capturedScale + (worldScale() - capturedScale) * tween;
    renderTransform = Transform::of(position, slerp(capturedRotation, worldRotation(), tween), scale);
    return true;
}

}  // namespace vexil::engine3d
