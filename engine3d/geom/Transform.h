// An affine transform: T * p = m * p + v.
#pragma once

#include "engine3d/geom/Line.h"
#include "engine3d/geom/Quat.h"

namespace vexil::engine3d {

struct Transform {
    Matrix m;
    Vector v;

    constexpr Transform() = default;
    constexpr Transform(const Matrix& m, const Vector& v) : m(m), v(v) {}
    bool operator==(const Transform&) const = default;

    // The right-hand operand acts first.
    Transform operator*(const Transform& b) const { return {m * b.m, m * b.v + v}; }
    Transform inverse() const {
        Matrix inv = m.inverse();
        return {inv, inv * -v};
    }

    Vector operator*(const Vector& point) const { return m * point + v; }
    Vector direction(const Vector& d) const { return m * d; }
    // Not renormalised.
    Vector normal(const Vector& n) const { return m.cofactor() * n; }
    Line operator*(const Line& line) const {
        Vector o = *this * line.o;
        return {o, *this * (line.o + line.d) - o};
    }

    // Scale acts first, then rotation, then translation.
    static Transform of(const Vector& position, const Quat& rotation, const Vector& scale) {
        Matrix r = rotation.matrix();
        return {{r.i * scale.x, r.j * scale.y, r.k * scale.z}, position};
    }
};

}  // namespace vexil::engine3d
