// Vectors compared component by component within a tolerance.
#pragma once

#include <gtest/gtest.h>

#include "engine3d/geom/Vector.h"

namespace vexil::engine3d::test {

inline void expectNear(const Vector& actual, const Vector& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace vexil::engine3d::test
