/*
 * Builds a view volume from nine points and tests sets of points against its six planes. The
 * points are set first and the planes derived from them, both for a new camera and after a
 * transform. The test errs towards drawing: a set beyond a corner that no single plane shuts out
 * entirely is reported as not outside.
 */
#include "engine3d/render/Frustum.h"

#include <cmath>

namespace vexil::engine3d {

Frustum Frustum::camera(float viewWidth, float viewHeight, float nearZ, float farZ) {
    Frustum f;
    const float w = viewWidth / 2, h = viewHeight / 2, s = farZ / nearZ;
    // A zero near range makes the ratio infinite or NaN, so the finite test covers it.
    if (w == 0 || h == 0 || s == 0 || !std::isfinite(w) || !std::isfinite(h) || !std::isfinite(s)) {
        // Planes that every point lies outside, for code that reads them directly.
        f.seesNothing = true;
        f.planes.fill(Plane{{}, -1});
        return f;
    }
    const Vector corners[4] = {{-w, h, nearZ}, {w, h, nearZ}, {w, -h, nearZ}, {-w, -h, nearZ}};
    for (int i = 0; i < 4; ++i) {
        f.points[size_t(kNear0 + i)] = corners[i];
        // Scaling keeps each far corner on the ray from the eye through its near corner: near 1,
        // far 1000 and x = 0.5 give x = 500.
        f.points[size_t(kFar0 + i)] = corners[i] * s;
    }
    f.points[kEye] = {};
    f.buildPlanes();
    return f;
}

void Frustum::buildPlanes() {
    const auto& p = points;
    planes[kNear] = Plane::through(p[kNear0], p[kNear1], p[kNear2]);
    planes[kFar] = Plane::through(p[kFar0], p[kFar1], p[kFar2]);
    planes[kLeft] = Plane::through(p[kNear3], p[kNear0], p[kFar0]);
    planes[kRight] = Plane::through(p[kNear1], p[kNear2], p[kFar2]);
    planes[kTop] = Plane::through(p[kNear0], p[kNear1], p[kFar1]);
    planes[kBottom] = Plane::through(p[kNear2], p[kNear3], p[kFar3]);
    // The inside is wherever the middle of the eight corners lies, whatever the winding (a
    // mirrored transform turns it over).
    Vector middle;
    for (int i = kNear0; i <= kFar3; ++i) middle += p[size_t(i)];
    middle = middle / 8;
    for (Plane& plane : planes) {
        if (plane.distance(middle) < 0) plane = {-plane.n, -plane.d};
    }
}

Frustum Frustum::transformed(const Transform& t) const {
    Frustum f = *this;
    // The points were not filled in for this case, and planes rebuilt from them would replace the
    // ones that shut everything out.
    if (seesNothing) return f;
    for (Vector& point : f.points) point = t * point;
    f.buildPlanes();
    return f;
}

bool Frustum::outside(std::span<const Vector> set) const {
    if (seesNothing) return true;
    for (const Plane& plane : planes) {
        bool allOut = true;
        for (const Vector& point : set) {
            // A point exactly on a plane counts as inside; an empty set leaves allOut true and is
            // outside.
            if (plane.distance(point) >= 0) {
                allOut = false;
                break;
            }
        }
        if (allOut) return true;
    }
    return false;
}

bool Frustum::outside(const Box& box) const {
    std::array<Vector, 8> corners;
    for (int i = 0; i < 8; ++i) corners[size_t(i)] = box.corner(i);
    return outside(corners);
}

}  // namespace vexil::engine3d
