// Angle and colour constants shared by the 3D engine, in single precision: degrees at the
// command boundary, radians inside.
#pragma once

namespace vexil::engine3d {

inline constexpr float kPi = 3.1415927f;
inline constexpr float kTwoPi = 6.2831855f;
inline constexpr float kDegreesToRadians = 0.017453292f;
inline constexpr float kRadiansToDegrees = 57.29578f;
// A 0..255 colour component times this is 0..1.
inline constexpr float kColourScale = 0.003921569f;
// The one tolerance of the geometry code.
inline constexpr float kEpsilon = 0.000001f;

inline float radians(float degrees) { return degrees * kDegreesToRadians; }
inline float degrees(float radians) { return radians * kRadiansToDegrees; }

// An angle difference wrapped once into [-pi, pi).
inline float wrapAngle(float angle) {
    if (angle < -kPi) return angle + kTwoPi;
    if (angle >= kPi) return angle - kTwoPi;
    return angle;
}

}  // namespace vexil::engine3d
