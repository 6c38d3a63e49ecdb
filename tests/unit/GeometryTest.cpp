/*
 * Checks the maths under the 3D code: vectors, matrices, quaternions, transforms, boxes, planes
 * and angles, largely against results worked out by hand. The `expectNear` overloads compare
 * component by component within a tolerance, as rotations go through sines and cosines; values
 * that come out exactly are compared exactly. Matrices are written as their i, j and k axes, which
 * are where the x, y and z axes land. Several tests reach the same rotation by two routes, such as
 * matrix and quaternion, and require them to agree.
 */
#include <gtest/gtest.h>

#include "engine3d/geom/Angles.h"
#include "engine3d/geom/Box.h"
#include "engine3d/geom/Plane.h"
#include "engine3d/geom/Transform.h"

namespace vexil::engine3d {
namespace {

constexpr float kTolerance = 1e-5f;

void expectNear(const Vector& actual, const Vector& expected, float tolerance = kTolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

void expectNear(const Matrix& actual, const Matrix& expected, float tolerance = kTolerance) {
    expectNear(actual.i, expected.i, tolerance);
    expectNear(actual.j, expected.j, tolerance);
    expectNear(actual.k, expected.k, tolerance);
}

Matrix rotationInDegrees(float pitch, float yaw, float roll) {
    return Matrix::rotation(radians(pitch), radians(yaw), radians(roll));
}

TEST(Geometry, RotationsFollowTheLeftHandedConventions) {
    struct Case {
        float pitch, yaw, roll;
        Vector in, out;
    } cases[] = {
        {0, 90, 0, {0, 0, 1}, {-1, 0, 0}},  // positive yaw turns forward to the left
        {90, 0, 0, {0, 0, 1}, {0, -1, 0}},  // positive pitch looks down
        {0, 0, 90, {1, 0, 0}, {0, 1, 0}},   // positive roll lifts the x axis
        {0, 90, 0, {1, 0, 0}, {0, 0, 1}},   // turning left brings the right side forward
        {0, -90, 0, {1, 0, 0}, {0, 0, -1}},
        {90, 90, 0, {0, 0, 1}, {0, -1, 0}},  // yaw acts last: looking down stays down
        {0, 90, 90, {1, 0, 0}, {0, 1, 0}},   // roll acts first
        {45, 0, 0, {0, 0, 2}, {0, -1.4142135f, 1.4142135f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pitch << " " << c.yaw << " " << c.roll);
        expectNear(rotationInDegrees(c.pitch, c.yaw, c.roll) * c.in, c.out);
        Quat q = Quat::fromAngles(radians(c.pitch), radians(c.yaw), radians(c.roll));
        // Both routes must apply roll, then pitch, then yaw, or the cases with two angles would
        // come apart.
        expectNear(q.matrix(), rotationInDegrees(c.pitch, c.yaw, c.roll));
        expectNear(q.rotate(c.in), c.out);
    }
}

TEST(Geometry, QuaternionProductMatchesTheMatrixProductInTheSameOrder) {
    Quat a = Quat::fromAngles(radians(20), radians(-35), radians(50));
    Quat b = Quat::fromAngles(radians(-70), radians(10), radians(5));
    // These turns do not commute, so a product with swapped operands fails here.
    expectNear((a * b).matrix(), a.matrix() * b.matrix());
    expectNear((b * a).matrix(), b.matrix() * a.matrix());
    Quat identity;
    EXPECT_EQ(identity.matrix(), Matrix());
    expectNear((a * a.conjugate()).v, {0, 0, 0});
}

TEST(Geometry, AnglesReadBackFromTheRotationThatTheyBuilt) {
    // Pitch stays short of 90, where yaw and roll turn about the same axis and cannot be told
    // apart.
    const float cases[][3] = {{30, -60, 10}, {0, 0, 0}, {-45, 170, -120}, {89, 1, 2}, {10, 180, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c[0] << " " << c[1] << " " << c[2]);
        Quat q = Quat::fromAngles(radians(c[0]), radians(c[1]), radians(c[2]));
        EXPECT_NEAR(degrees(q.pitch()), c[0], 1e-3);
        EXPECT_NEAR(degrees(wrapAngle(q.yaw() - radians(c[1]))), 0, 1e-3);
        EXPECT_NEAR(degrees(q.roll()), c[2], 1e-3);
    }
}

TEST(Geometry, VectorAnglesAndProducts) {
    EXPECT_NEAR(degrees(Vector(1, 0, 0).yaw()), -90, 1e-4);
    EXPECT_EQ(Vector(1, 0, 0).pitch(), 0);
    EXPECT_NEAR(degrees(Vector(0, 1, 0).pitch()), -90, 1e-4);
    EXPECT_NEAR(degrees(Vector(0, -1, 1).pitch()), 45, 1e-4);
    EXPECT_NEAR(degrees(Vector(-1, 0, 1).yaw()), 45, 1e-4);
    EXPECT_EQ(Vector(1, 0, 0).cross({0, 1, 0}), Vector(0, 0, 1));
    EXPECT_EQ(Vector(1, 2, 3).cross({4, 5, 6}), Vector(-3, 6, -3));
    EXPECT_EQ(Vector(3, 4, 0).length(), 5);
    EXPECT_EQ(Vector(1, 2, 3) * Vector(2, 3, 4), Vector(2, 6, 12));
    EXPECT_TRUE(tolerantLess({1, 2, 3}, {1, 2, 4}));
    // 3.0000005 counts as equal to 3, so neither is less. Otherwise the first component that
    // differs decides: below, 1 against 1.1 settles it whatever y and z hold.
    EXPECT_FALSE(tolerantLess({1, 2, 3.0000005f}, {1, 2, 3}));
    EXPECT_FALSE(tolerantLess({1, 2, 3}, {1, 2, 3.0000005f}));
    EXPECT_TRUE(tolerantLess({1, 1, 9}, {1.1f, 0, 0}));
}

TEST(Geometry, HalfTurnsConvertThroughTheLargestDiagonal) {
    // Trace -1: each half turn takes the branch of its own axis.
    const Matrix cases[] = {Matrix::pitch(kPi), Matrix::yaw(kPi), Matrix::roll(kPi),
                            Matrix({0, 1, 0}, {1, 0, 0}, {0, 0, -1})};
    for (const Matrix& m : cases) {
        // A half turn has w = 0, so the conversion cannot divide by w. The last matrix turns about
        // the diagonal between x and y, where two components tie at 0.707.
        Quat q = Quat::fromMatrix(m);
        EXPECT_NEAR(q.w, 0, 1e-6);
        EXPECT_NEAR(q.dot(q), 1, 1e-6);
        expectNear(q.matrix(), m);
    }
    EXPECT_NEAR(std::fabs(Quat::fromMatrix(Matrix::yaw(kPi)).v.y), 1, 1e-6);
}

TEST(Geometry, MatrixToQuaternionIgnoresScaleAndRoundTrips) {
    Quat q = Quat::fromAngles(radians(25), radians(-130), radians(70));
    Matrix m = q.matrix();
    // Each axis gets a scale of its own, so one common factor could not undo them.
    Matrix scaled(m.i * 3, m.j * 0.5f, m.k * 2);
    Quat back = Quat::fromMatrix(scaled);
    // q and -q are the same rotation, and the conversion may return either.
    if (back.dot(q) < 0) back = -back;
    EXPECT_NEAR(back.w, q.w, 1e-5);
    expectNear(back.v, q.v);
}

TEST(Geometry, SlerpTakesTheShortArcAndAvoidsDividingByZero) {
    Quat a = Quat::fromAngles(0, radians(40), 0);
    Quat b = Quat::fromAngles(0, radians(100), 0);
    EXPECT_NEAR(degrees(slerp(a, b, 0.5f).yaw()), 70, 1e-3);
    // -b is the same turn as b, but lies the long way round. The short way gives 40 + 0.25 * 60 =
    // 55.
    EXPECT_NEAR(degrees(slerp(a, -b, 0.25f).yaw()), 55, 1e-3);
    expectNear(slerp(a, -a, 0.3f).matrix(), a.matrix());
    // The angle between these two is almost 0, and so is its sine, by which the plain slerp
    // formula divides.
    Quat near(a.w + 1e-7f, a.v);
    Quat halfway = slerp(a, near, 0.5f);
    EXPECT_FALSE(std::isnan(halfway.w));
    EXPECT_NEAR(halfway.w, a.w, 1e-6);
}

TEST(Geometry, MatrixInverseDeterminantAndCofactor) {
    Matrix m = rotationInDegrees(10, 20, 30) * Matrix({2, 0, 0}, {0, 3, 0}, {0, 0, 4});
    // A rotation has determinant 1, so the scales alone count: 2 * 3 * 4 = 24.
    EXPECT_NEAR(m.determinant(), 24, 1e-4);
    expectNear(m.inverse() * m, Matrix());
    expectNear(m * m.inverse(), Matrix());
    expectNear(m.cofactor(), m.inverse().transposed() * Matrix({24, 0, 0}, {0, 24, 0}, {0, 0, 24}), 1e-4);
    // A normal of the plane x = 1 stretched along x keeps pointing along x.
    Matrix stretch({4, 0, 0}, {0, 1, 0}, {1, 0, 1});  // also shears z into x
    Vector normal = stretch.cofactor() * Vector(1, 0, 0);
    // The normal comes out as (1, 0, -1), and the plane's directions land on (0, 1, 0) and (1, 0,
    // 1), so both products are 0. Put through `stretch` itself, the normal would be (4, 0, 0),
    // giving 4 against the second.
    Vector inPlane = stretch * Vector(0, 1, 0), alsoInPlane = stretch * Vector(0, 0, 1);
    EXPECT_NEAR(normal.dot(inPlane), 0, 1e-6);
    EXPECT_NEAR(normal.dot(alsoInPlane), 0, 1e-6);
    // k keeps its direction, j its direction within the plane square to k.
    Matrix o = Matrix({2, 0, 0}, {1, 1, 0}, {0, 0, 5}).orthonormalized();
    const float h = 0.70710677f;
    // k becomes (0, 0, 1), j becomes (h, h, 0), and i is rebuilt square to both as (h, -h, 0),
    // giving up its own direction.
    expectNear(o, Matrix({h, -h, 0}, {h, h, 0}, {0, 0, 1}));
}

TEST(Geometry, TransformsScaleThenRotateThenTranslate) {
    Transform t = Transform::of({1, 2, 3}, Quat::fromAngles(0, radians(90), 0), {2, 1, 1});
    // (1, 0, 0) is scaled to (2, 0, 0), turned to (0, 0, 2) and moved to (1, 2, 5). A direction
    // skips the move.
    expectNear(t * Vector(1, 0, 0), {1, 2, 5});
    expectNear(t.direction({1, 0, 0}), {0, 0, 2});
    expectNear(t.inverse() * (t * Vector(4, -5, 6)), {4, -5, 6});
    Transform parent = Transform::of({10, 0, 0}, Quat::fromAngles(radians(90), 0, 0), {1, 1, 1});
    expectNear((parent * t) * Vector(1, 0, 0), parent * (t * Vector(1, 0, 0)));
    expectNear(parent * Vector(0, 0, 1), {10, -1, 0});
    Line line = t * Line{{0, 0, 0}, {1, 0, 0}};
    expectNear(line.o, {1, 2, 3});
    expectNear(line.d, {0, 0, 2});
    // The line's direction keeps its length of 2, so half of it is one unit.
    expectNear(line.at(0.5f), {1, 2, 4});
}

TEST(Geometry, BoxesGrowFromEmpty) {
    Box box;
    EXPECT_TRUE(box.isEmpty());
    box.grow(Vector(1, 2, 3));
    EXPECT_FALSE(box.isEmpty());
    EXPECT_EQ(box.a, Vector(1, 2, 3));
    EXPECT_EQ(box.b, Vector(1, 2, 3));
    // Growing by an empty box must change nothing: its corners are not points to take in.
    box.grow(Box());
    EXPECT_EQ(box, Box({1, 2, 3}, {1, 2, 3}));
    box.grow(Vector(-1, 5, 3));
    EXPECT_EQ(box.width(), 2);
    EXPECT_EQ(box.height(), 3);
    EXPECT_EQ(box.depth(), 0);
    EXPECT_EQ(box.centre(), Vector(0, 3.5f, 3));
    EXPECT_EQ(box.corner(0), Vector(-1, 2, 3));
    // The box now runs from (-1, 2, 3) to (1, 5, 3). Bit 0 of the number picks the side in x and
    // bit 1 the side in y: 3 takes the high side of both, 6 the low x and high y.
    EXPECT_EQ(box.corner(3), Vector(1, 5, 3));
    EXPECT_EQ(box.corner(6), Vector(-1, 5, 3));
    // A negative size reaches back from the corner, x from 1 to -1 and z from 1 to -3, and the
    // result is still ordered low to high.
    EXPECT_EQ(Box::fromCornerAndSize({1, 1, 1}, {-2, 3, -4}), Box({-1, 1, -3}, {1, 4, 1}));
}

TEST(Geometry, PlanesThroughTrianglesMeasureSignedDistance) {
    // The normal is (b - a) x (c - a) = (0, 0, 1) x (1, 0, 0) = (0, 1, 0), so the order of the
    // points decides which way it faces. Distance is n.p + d, here 4 - 1 = 3.
    Plane p = Plane::through({0, 1, 0}, {0, 1, 1}, {1, 1, 0});
    expectNear(p.n, {0, 1, 0});
    EXPECT_NEAR(p.d, -1, 1e-6);
    EXPECT_NEAR(p.distance({5, 4, -2}), 3, 1e-6);
    EXPECT_NEAR(p.distance({0, 0, 0}), -1, 1e-6);
}

TEST(Geometry, AngleDifferencesWrapOnce) {
    // The range includes -pi but not pi, so pi becomes -pi, and 4 becomes 4 - 2 pi, about -2.28.
    const float cases[][2] = {{0, 0}, {kPi, -kPi}, {-kPi, -kPi}, {-4, -4 + kTwoPi}, {4, 4 - kTwoPi}, {1, 1}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(wrapAngle(c[0]), c[1]) << c[0];
    EXPECT_FLOAT_EQ(radians(180), kPi);
    EXPECT_FLOAT_EQ(degrees(kPi), 180);
}

}  // namespace
}  // namespace vexil::engine3d
