/*
 * Checks the table of loader matrices by format name: a new table answers "3ds" with y and z
 * exchanged and "x" or "v3d" with the identity, set stores a matrix under exactly the name given,
 * and reset drops it again.
 */
#include <gtest/gtest.h>

#include "engine3d/loaders/LoaderMatrices.h"

using namespace vexil::engine3d;
using namespace vexil::engine3d::loaders;

TEST(LoaderMatrices, ANewSceneSwapsYAndZOf3dsOnlyAndSetReplacesAsGiven) {
    const Transform swap(Matrix({1, 0, 0}, {0, 0, 1}, {0, 1, 0}), {});
    const Transform twice(Matrix({2, 0, 0}, {0, 2, 0}, {0, 0, 2}), {});
    LoaderMatrices matrices;
    EXPECT_EQ(matrices.lookup("3ds"), swap);
    EXPECT_EQ(matrices.lookup("x"), Transform());
    EXPECT_EQ(matrices.lookup("v3d"), Transform());  // made on first lookup

    matrices.set("x", twice);
    matrices.set("3DS", twice);  // stored as given: the lower-case lookup never finds it
    EXPECT_EQ(matrices.lookup("x"), twice);
    EXPECT_EQ(matrices.lookup("3ds"), swap);

    matrices.reset();
    EXPECT_EQ(matrices.lookup("x"), Transform());
}
