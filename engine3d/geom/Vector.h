// A point or direction in the left-handed engine space: +x right, +y up, +z forward.
#pragma once

#include <cmath>

namespace vexil::engine3d {

struct Vector {
    float x = 0, y = 0, z = 0;

    constexpr Vector() = default;
    constexpr Vector(float x, float y, float z) : x(x), y(y), z(z) {}

    Vector operator+(const Vector& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vector operator-(const Vector& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vector operator-() const { return {-x, -y, -z}; }
    Vector operator*(float s) const { return {x * s, y * s, z * s}; }
    Vector operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector& operator+=(const Vector& o) { return *this = *this + o; }
    Vector& operator-=(const Vector& o) { return *this = *this - o; }
    Vector& operator*=(float s) { return *this = *this * s; }
    bool operator==(const Vector&) const = default;

    // Component by component.
    Vector operator*(const Vector& o) const { return {x * o.x, y * o.y, z * o.z}; }
    Vector operator/(const Vector& o) const { return {x / o.x, y / o.y, z / o.z}; }

    float dot(const Vector& o) const { return x * o.x + y * o.y + z * o.z; }
    Vector cross(const Vector& b) const { return {y * b.z - b.y * z, z * b.x - x * b.z, b.y * x - y * b.x}; }
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    float distance(const Vector& o) const { return (*this - o).length(); }
    // No test for zero length.
    Vector normalized() const { return *this / length(); }

    // Radians: the turn about y that faces this direction, and the tilt about x (down positive).
    float yaw() const { return -std::atan2(x, z); }
    float pitch() const { return -std::atan2(y, std::sqrt(x * x + z * z)); }
};

// Orders x, then y, then z; components within 0.000001 of each other count as equal.
bool tolerantLess(const Vector& a, const Vector& b);

}  // namespace vexil::engine3d
