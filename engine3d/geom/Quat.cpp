/*
 * Converts rotations between angles, matrices and unit quaternions, and blends two of them. The
 * sign convention set by matrix() runs through the rest: fromAngles, fromMatrix and the angle
 * getters, which read their angles off that matrix, must change with it.
 */
#include "engine3d/geom/Quat.h"

#include <cmath>

#include "engine3d/geom/Angles.h"

namespace vexil::engine3d {

Quat Quat::normalized() const { return *this * (1 / std::sqrt(dot(*this))); }

Matrix Quat::matrix() const {
    float x = v.x, y = v.y, z = v.z;
    return {{1 - 2 * (y * y + z * z), 2 * (x * y - w * z), 2 * (x * z + w * y)},
            {2 * (x * y + w * z), 1 - 2 * (x * x + z * z), 2 * (y * z - w * x)},
            {2 * (x * z - w * y), 2 * (y * z + w * x), 1 - 2 * (x * x + y * y)}};
}

Quat Quat::fromAngles(float pitch, float yaw, float roll) {
    // matrix() turns the opposite way to Matrix::pitch and Matrix::roll for a positive half angle,
    // so those two are negated; yaw already agrees.
    Quat qPitch(std::cos(-pitch / 2), std::sin(-pitch / 2), 0, 0);
    Quat qYaw(std::cos(yaw / 2), 0, std::sin(yaw / 2), 0);
    Quat qRoll(std::cos(-roll / 2), 0, 0, std::sin(-roll / 2));
    return (qYaw * qPitch) * qRoll;
}

Quat Quat::fromMatrix(const Matrix& matrix) {
    Matrix m = matrix.orthonormalized();
    const Vector &i = m.i, &j = m.j, &k = m.k;
    float t = i.x + j.y + k.z;
    if (t > kEpsilon) {
        float s = 2 * std::sqrt(t + 1);
        return {s / 4, (k.y - j.z) / s, (i.z - k.x) / s, (j.x - i.y) / s};
    }
    // The trace is 4ww - 1, so here w is about a half or less and the largest vector component is
    // the better divisor. A half turn about y has diagonal -1, 1, -1: the j.y case gives s = 4 and
    // the result (0, 0, 1, 0).
    if (i.x > j.y && i.x > k.z) {
        float s = 2 * std::sqrt(i.x - j.y - k.z + 1);
        return {(k.y - j.z) / s, s / 4, (j.x + i.y) / s, (i.z + k.x) / s};
    }
    if (j.y > k.z) {
        float s = 2 * std::sqrt(j.y - k.z - i.x + 1);
        return {(i.z - k.x) / s, (j.x + i.y) / s, s / 4, (k.y + j.z) / s};
    }
    float s = 2 * std::sqrt(k.z - j.y - i.x + 1);
    return {(j.x - i.y) / s, (i.z + k.x) / s, (k.y + j.z) / s, s / 4};
}

float Quat::pitch() const { return matrix().k.pitch(); }
float Quat::yaw() const { return matrix().k.yaw(); }

float Quat::roll() const {
    Matrix m = matrix();
    // Taking yaw and then pitch off the left of Y * P * R leaves R, whose i is (cos roll, sin
    // roll, 0).
    Matrix n = Matrix::pitch(-m.k.pitch()) * Matrix::yaw(-m.k.yaw()) * m;
    return std::atan2(n.i.y, n.i.x);
}

Quat slerp(const Quat& a, Quat b, float t) {
    float c = a.dot(b);
    // b and -b are the same rotation; the sign with a positive dot product gives the shorter arc.
    if (c < 0) {
        b = -b;
        c = -c;
    }
    float wa = 1 - t, wb = t;
    // Nearly equal rotations keep the linear weights, which avoids dividing by a vanishing sine
    // and taking acos of a value rounded above 1.
    if (c < 1 - kEpsilon) {
        float theta = std::acos(c), s = std::sin(theta);
        wa = std::sin((1 - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    return a * wa + b * wb;
}

}  // namespace vexil::engine3d
