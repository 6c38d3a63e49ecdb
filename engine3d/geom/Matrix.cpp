/*
 * Builds the axis rotations and their product, inverts a matrix through its cofactors, and squares
 * up a basis that has drifted or been scaled.
 */
#include "engine3d/geom/Matrix.h"

#include <cmath>

namespace vexil::engine3d {

Matrix Matrix::inverse() const {
    float scale = 1 / determinant();
    Matrix rows = cofactor();  // rows of the adjugate, as columns
    return Matrix(rows.i * scale, rows.j * scale, rows.k * scale).transposed();
}

// The old i is not read: it is rebuilt from j and k, so a mirrored basis comes out unmirrored. j
// must not be parallel to k.
Matrix Matrix::orthonormalized() const {
    Vector kn = k.normalized();
    Vector in = j.cross(kn).normalized();
    return {in, kn.cross(in), kn};
}

Matrix Matrix::pitch(float a) {
    float c = std::cos(a), s = std::sin(a);
    return {{1, 0, 0}, {0, c, s}, {0, -s, c}};
}

Matrix Matrix::yaw(float a) {
    float c = std::cos(a), s = std::sin(a);
    return {{c, 0, s}, {0, 1, 0}, {-s, 0, c}};
}

Matrix Matrix::roll(float a) {
    float c = std::cos(a), s = std::sin(a);
    return {{c, s, 0}, {-s, c, 0}, {0, 0, 1}};
}

Matrix Matrix::rotation(float p, float y, float r) { return yaw(y) * pitch(p) * roll(r); }

}  // namespace vexil::engine3d
