// The 162 unit normals a packed MD2 vertex indexes, on the file's axes.
#pragma once

#include <array>

#include "engine3d/loaders/Md2Reader.h"

namespace vexil::engine3d {

extern const std::array<std::array<float, 3>, kMd2NormalCount> kMd2Normals;

}  // namespace vexil::engine3d
