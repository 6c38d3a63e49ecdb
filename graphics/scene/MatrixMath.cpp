/*
 * Multiplies matrices and carries points, directions and normals through them, all with vectors as
 * rows on the left. Each function is pure and returns a new value, so a result may be assigned
 * back over one of its operands.
 */
#include "graphics/scene/MatrixMath.h"

#include <cmath>

namespace vexil::graphics::scene {

Matrix4 multiply(const Matrix4& a, const Matrix4& b) {
    Matrix4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += a.m[i][k] * b.m[k][j];
            r.m[i][j] = sum;
        }
    return r;
}

std::array<float, 9> normalMatrix(const Matrix4& m) {
    const float(&a)[4][4] = m.m;
    // Cofactors: the inverse transpose is the cofactor matrix over the determinant.
    const float c00 = a[1][1] * a[2][2] - a[1][2] * a[2][1], c01 = a[1][2] * a[2][0] - a[1][0] * a[2][2],
                c02 = a[1][0] * a[2][1] - a[1][1] * a[2][0];
    const float c10 = a[0][2] * a[2][1] - a[0][1] * a[2][2], c11 = a[0][0] * a[2][2] - a[0][2] * a[2][0],
                c12 = a[0][1] * a[2][0] - a[0][0] * a[2][1];
    const float c20 = a[0][1] * a[1][2] - a[0][2] * a[1][1], c21 = a[0][2] * a[1][0] - a[0][0] * a[1][2],
                c22 = a[0][0] * a[1][1] - a[0][1] * a[1][0];
    const float det = a[0][0] * c00 + a[0][1] * c01 + a[0][2] * c02;
    // Besides a zero determinant this catches extreme scales: a uniform scale of 1e-11 gives about
    // 1e-33 and falls back to the identity. The second test is needed for NaN, which passes the
    // first.
    if (std::fabs(det) < 1e-30f || !std::isfinite(det)) return {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const float s = 1 / det;
    // For a scale of 2 along x, det is 2 and the diagonal comes out as 0.5, 1, 1.
    return {c00 * s, c01 * s, c02 * s, c10 * s, c11 * s, c12 * s, c20 * s, c21 * s, c22 * s};
}

std::array<float, 3> transformPoint(const Matrix4& m, const float p[3]) {
    std::array<float, 3> r;
    // Row 4 adds the translation, and w is neither computed nor divided by, so a projection matrix
    // does not belong here.
    for (int j = 0; j < 3; ++j) r[size_t(j)] = p[0] * m.m[0][j] + p[1] * m.m[1][j] + p[2] * m.m[2][j] + m.m[3][j];
    return r;
}

std::array<float, 3> transformDirection(const Matrix4& m, const float d[3]) {
    std::array<float, 3> r;
    for (int j = 0; j < 3; ++j) r[size_t(j)] = d[0] * m.m[0][j] + d[1] * m.m[1][j] + d[2] * m.m[2][j];
    return r;
}

}  // namespace vexil::graphics::scene
