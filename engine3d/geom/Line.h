// A line from origin o along d: the point at time t is o + d*t, so a move or a ray runs from
// t = 0 to t = 1.
#pragma once

#include "engine3d/geom/Vector.h"

namespace vexil::engine3d {

struct Line {
    Vector o, d;

    Vector at(float t) const { return o + d * t; }
};

}  // namespace vexil::engine3d
