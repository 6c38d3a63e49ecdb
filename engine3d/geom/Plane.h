// A plane n.p + d = 0; with a unit normal, n.p + d is the signed distance (positive in front).
#pragma once

#include "engine3d/geom/Vector.h"

namespace vexil::engine3d {

struct Plane {
    Vector n;
    float d = 0;

    float distance(const Vector& p) const { return n.dot(p) + d; }
    // Through a triangle; the normal is (v1 - v0) x (v2 - v0), normalised.
    static Plane through(const Vector& v0, const Vector& v1, const Vector& v2) {
        Vector n = (v1 - v0).cross(v2 - v0).normalized();
        return {n, -n.dot(v0)};
    }
};

}  // namespace vexil::engine3d
