/*
 * Turns motion requests into new local or world values on an entity. Local requests combine with
 * the position or rotation directly; global ones go through the world setters, which convert back
 * into the parent's space. The angle queries compare two directions in world space and change
 * nothing but cached transforms.
 */
#include "engine3d/entity/Motion.h"

#include <cmath>

#include "engine3d/geom/Angles.h"

namespace vexil::engine3d {

void moveEntity(Entity& entity, const Vector& step) {
    entity.setPosition(entity.position() + entity.rotation().rotate(step));
}

void translateEntity(Entity& entity, const Vector& step, bool global) {
    if (global)
        entity.setWorldPosition(entity.worldPosition() + step);
    else
        entity.setPosition(entity.position() + step);
}

void turnEntity(Entity& entity, const Quat& turn, bool global) {
    // The side of the product decides the axes: a turn on the left acts about the world's, on the
    // right about the entity's own.
    if (global)
        entity.setWorldRotation(turn * entity.worldRotation());
    else
        entity.setRotation(entity.rotation() * turn);
}

void pointEntity(Entity& entity, const Vector& target, float roll) {
    Vector v = target - entity.worldPosition();
    entity.setWorldRotation(Quat::fromAngles(v.pitch(), v.yaw(), roll));
}

void alignToVector(Entity& entity, const Vector& direction, int axis, float rate) {
    float length = direction.length();
    // A direction of almost no length can't be normalised; written as a negation, the test also
    // turns away NaN.
    if (!(length > kEpsilon)) return;
    Vector v = direction / length;
    Quat q = entity.worldRotation();
    Matrix m = q.matrix();
    Vector a = axis == 1 ? m.i : axis == 2 ? m.j : m.k;
    float d = v.dot(a);
    // Already aligned. The cross product below would be close to zero and give no usable axis.
    if (d >= 1 - kEpsilon) return;
    Vector n;
    float theta;
    if (d > -(1 - kEpsilon)) {
        n = v.cross(a).normalized();
        // With the axis at right angles to the direction, d is 0 and acos gives pi/2; a rate of
        // 0.5 then turns it by pi/4.
        theta = std::acos(d) * rate;
    } else {
        // Pointing the opposite way, the cross product vanishes too, so another of the entity's
        // axes, perpendicular to the first, serves for the half turn.
        n = axis == 1 ? m.j : axis == 2 ? m.k : m.i;
        theta = kPi * rate;
    }
    // A quaternion takes half the angle. The turn goes on the left because n is in world space.
    entity.setWorldRotation(Quat(std::cos(theta / 2), n * std::sin(theta / 2)) * q);
}

namespace {

// The direction from source to target, and the source's world forward axis (scaled).
struct Bearing {
    Vector toTarget, forward;
};

Bearing bearing(Entity& source, Entity& target) {
    return {target.worldPosition() - source.worldPosition(), source.worldTransform().m.k};
}

}  // namespace

float deltaYaw(Entity& source, Entity& target) {
    Bearing b = bearing(source, target);
    // Yaws of 3 and -3 differ by 6, which wraps to about -0.28, the short way round.
    return wrapAngle(b.toTarget.yaw() - b.forward.yaw());
}

float deltaPitch(Entity& source, Entity& target) {
    Bearing b = bearing(source, target);
    return wrapAngle(b.toTarget.pitch() - b.forward.pitch());
}

}  // namespace vexil::engine3d
