// A rotation as a unit quaternion: scalar part w, then the vector part v. The product is
// ordered so that the quaternion of A * B is quat(A) * quat(B).
#pragma once

#include "engine3d/geom/Matrix.h"

namespace vexil::engine3d {

struct Quat {
    float w = 1;
    Vector v;

    constexpr Quat() = default;
    constexpr Quat(float w, const Vector& v) : w(w), v(v) {}
    constexpr Quat(float w, float x, float y, float z) : w(w), v(x, y, z) {}
    bool operator==(const Quat&) const = default;

    Quat operator*(const Quat& b) const { return {w * b.w - v.dot(b.v), b.v * w + v * b.w + b.v.cross(v)}; }
    Quat operator*(float s) const { return {w * s, v * s}; }
    Quat operator+(const Quat& b) const { return {w + b.w, v + b.v}; }
    Quat operator-() const { return {-w, -v}; }
    Quat conjugate() const { return {w, -v}; }
    float dot(const Quat& b) const { return w * b.w + v.dot(b.v); }
    // No test for zero length.
    Quat normalized() const;

    // The vector part of q * (0, p) * conj(q), which equals matrix() * p; expanded, with
    // t = 2 (p x v): p + w t + t x v.
    Vector rotate(const Vector& p) const {
        Vector t = p.cross(v) * 2;
        return p + t * w + t.cross(v);
    }
    Matrix matrix() const;

    // Radians; the matrix of the result is Y(yaw) * P(pitch) * R(roll).
    static Quat fromAngles(float pitch, float yaw, float roll);
    // Orthonormalises `m` first.
    static Quat fromMatrix(const Matrix& m);

    // Radians; for |pitch| below 90 degrees they give back the angles that built the rotation.
    float pitch() const;
    float yaw() const;
    float roll() const;
};

// From a to b by t in 0..1, along the shorter arc; not renormalised.
Quat slerp(const Quat& a, Quat b, float t);

}  // namespace vexil::engine3d
