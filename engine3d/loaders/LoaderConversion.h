// What a 3DS or X load does with its extension's loader matrix C: nothing when C is the
// identity (within 0.000001, translation too), else it carries positions, directions and
// transforms into engine space; a mirroring C (negative determinant, or not a number) also
// winds faces the other way and turns rotations the other way.
#pragma once

#include "engine3d/geom/Transform.h"

namespace vexil::engine3d {

struct LoaderConversion {
    Transform matrix;
    bool convert = false;
    bool flip = false;

    explicit LoaderConversion(const Transform& loaderMatrix);

    Vector point(const Vector& p) const { return convert ? matrix * p : p; }
    Vector direction(const Vector& d) const { return convert ? matrix.direction(d) : d; }
    // C * t * C^-1.
    Transform transform(const Transform& t) const { return convert ? matrix * t * matrix.inverse() : t; }
};

}  // namespace vexil::engine3d
