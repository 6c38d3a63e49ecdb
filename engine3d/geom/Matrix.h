// A 3x3 matrix as three basis vectors (columns): M * v = i*v.x + j*v.y + k*v.z.
#pragma once

#include "engine3d/geom/Vector.h"

namespace vexil::engine3d {

struct Matrix {
    Vector i{1, 0, 0}, j{0, 1, 0}, k{0, 0, 1};

    constexpr Matrix() = default;
    constexpr Matrix(const Vector& i, const Vector& j, const Vector& k) : i(i), j(j), k(k) {}
    bool operator==(const Matrix&) const = default;

    Vector operator*(const Vector& v) const { return i * v.x + j * v.y + k * v.z; }
    // The right-hand operand acts first.
    Matrix operator*(const Matrix& b) const { return {*this * b.i, *this * b.j, *this * b.k}; }

    float determinant() const { return i.dot(j.cross(k)); }
    // Adjugate over determinant; no test for a singular matrix.
    Matrix inverse() const;
    // The transpose of the inverse times the determinant: carries normals.
    Matrix cofactor() const { return {j.cross(k), k.cross(i), i.cross(j)}; }
    Matrix transposed() const { return {{i.x, j.x, k.x}, {i.y, j.y, k.y}, {i.z, j.z, k.z}}; }
    // k kept in direction, i and j rebuilt square to it.
    Matrix orthonormalized() const;

    // Rotations about x, y and z by radians; positive pitch tilts +z down, positive yaw turns
    // +z towards -x, positive roll turns +x towards +y.
    static Matrix pitch(float angle);
    static Matrix yaw(float angle);
    static Matrix roll(float angle);
    // Y(yaw) * P(pitch) * R(roll).
    static Matrix rotation(float pitch, float yaw, float roll);
};

}  // namespace vexil::engine3d
