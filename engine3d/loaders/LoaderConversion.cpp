/*
 * Classifies a loader matrix once, at construction, so the conversion calls made for each point or
 * direction only test a flag.
 */
#include "engine3d/loaders/LoaderConversion.h"

#include <cmath>

namespace vexil::engine3d {

namespace {

constexpr float tolerance = 0.000001f;

bool near(const Vector& a, const Vector& b) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance && std::fabs(a.z - b.z) <= tolerance;
}

}  // namespace

LoaderConversion::LoaderConversion(const Transform& loaderMatrix) : matrix(loaderMatrix) {
    const Transform identity;
    convert = !(near(matrix.m.i, identity.m.i) && near(matrix.m.j, identity.m.j) && near(matrix.m.k, identity.m.k) &&
                near(matrix.v, identity.v));
    const float determinant = matrix.m.determinant();
    // Exchanging y and z gives determinant -1, so flip is set. NaN < 0 is false, hence the
    // separate NaN test.
    flip = convert && (determinant < 0 || std::isnan(determinant));
}

}  // namespace vexil::engine3d
