/*
 * Orders vectors by the first component that differs beyond the tolerance: (1, 2, 0) against
 * (1.0000005, 3, 0) is decided by y.
 */
#include "engine3d/geom/Vector.h"

#include "engine3d/geom/Angles.h"

namespace vexil::engine3d {

bool tolerantLess(const Vector& a, const Vector& b) {
    const float as[] = {a.x, a.y, a.z}, bs[] = {b.x, b.y, b.z};
    for (int n = 0; n < 3; ++n) {
        if (std::fabs(as[n] - bs[n]) <= kEpsilon) continue;
        return as[n] < bs[n];
    }
    return false;
}

}  // namespace vexil::engine3d
