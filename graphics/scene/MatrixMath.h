// Products of row-vector matrices and the normal matrix the renderer lights with.
#pragma once

#include <array>

#include "graphics/scene/DeviceState.h"

namespace vexil::graphics::scene {

// a then b: v * (a * b) = (v * a) * b.
Matrix4 multiply(const Matrix4& a, const Matrix4& b);
// The inverse transpose of m's upper 3 x 3 (rows), which carries normals as m carries points;
// the identity when m is singular.
std::array<float, 9> normalMatrix(const Matrix4& m);
// A point and a direction through m.
std::array<float, 3> transformPoint(const Matrix4& m, const float p[3]);
std::array<float, 3> transformDirection(const Matrix4& m, const float d[3]);

}  // namespace vexil::graphics::scene
