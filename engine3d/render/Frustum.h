// A view volume: six inward-facing planes through nine points (the four near-plane corners, the
// four far-plane corners, the eye). A set of points is outside when all of them lie outside one
// and the same plane. Transforming a frustum moves its points and rebuilds its planes, so it can
// be carried into an entity's own space.
#pragma once

#include <array>
#include <span>

#include "engine3d/geom/Box.h"
#include "engine3d/geom/Plane.h"
#include "engine3d/geom/Transform.h"

namespace vexil::engine3d {

struct Frustum {
    enum Point { kNear0, kNear1, kNear2, kNear3, kFar0, kFar1, kFar2, kFar3, kEye };
    enum Side { kNear, kFar, kLeft, kRight, kTop, kBottom };

    std::array<Vector, 9> points;
    std::array<Plane, 6> planes;
    // For a view's world-space frustum: the eye transform, and whether the view is mirrored.
    Transform eye;
    bool mirrored = false;
    // A camera whose view has no extent (a zero viewport side, zero near or far range) sees
    // nothing: everything is outside.
    bool seesNothing = false;

    // Camera space: near corners at (-+w/2, +-h/2, near) in the order top-left, top-right,
    // bottom-right, bottom-left; far corners the near ones scaled by far / near; eye at 0.
    static Frustum camera(float viewWidth, float viewHeight, float nearZ, float farZ);

    // Planes through the points, each turned so that the frustum's inside has n.p + d >= 0.
    void buildPlanes();
    Frustum transformed(const Transform& t) const;

    bool outside(std::span<const Vector> points) const;
    // By the box's eight corners.
    bool outside(const Box& box) const;
};

}  // namespace vexil::engine3d
