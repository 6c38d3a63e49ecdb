#include <gtest/gtest.h>

#include <random>

#include "engine3d/terrain/HeightField.h"

namespace vexil::engine3d::terrain {
namespace {

// A 4 x 4 field with byte 10 x + 50 z + 5 at each grid point.
HeightField ramp() {
    HeightField field(4);
    for (int z = 0; z < 4; ++z)
        for (int x = 0; x < 4; ++x) field.setByte(x, z, uint8_t(10 * x + 50 * z + 5));
    return field;
}

HeightField rugged(int size, unsigned seed) {
    HeightField field(size);
    std::mt19937 random(seed);
    for (int z = 0; z < size; ++z)
        for (int x = 0; x < size; ++x) field.setByte(x, z, uint8_t(random() % 256));
    return field;
}

void expectSameTree(const HeightField& a, const HeightField& b) {
    for (uint32_t node = 2; node < a.finestNode(); ++node) {
        ASSERT_EQ(a.errorByte(node), b.errorByte(node)) << "node " << node;
        ASSERT_EQ(a.maxHeightByte(node), b.maxHeightByte(node)) << "node " << node;
    }
}

TEST(TerrainHeightField, SizesArePowersOfTwoUpToTheImageLimit) {
    for (int size : {1, 2, 128, 8192}) EXPECT_TRUE(HeightField::validSize(size)) << size;
    for (int size : {0, -4, 100, 3, 16384, 1 << 30}) EXPECT_FALSE(HeightField::validSize(size)) << size;
}

TEST(TerrainHeightField, HeightsWrapAtTheSizeAndReadZeroOutside) {
    const HeightField field = ramp();
    EXPECT_FLOAT_EQ(field.height(2, 1), 75 / 255.0f);
    EXPECT_FLOAT_EQ(field.height(4, 1), field.height(0, 1));
    EXPECT_FLOAT_EQ(field.height(2, 4), field.height(2, 0));
    for (auto [x, z] : {std::pair{-1, 0}, {0, -1}, {5, 0}, {0, 5}}) EXPECT_EQ(field.height(x, z), 0) << x << "," << z;
}

TEST(TerrainHeightField, InterpolatedHeightsAtKnownPoints) {
    const HeightField field = ramp();
    struct Case {
        float x, z, byte;
    } cases[] = {
        {1, 2, 115},                 // a grid point
        {1.5f, 2, 120},              // halfway along x
        {1.25f, 2.5f, 117.5f + 25},  // inside a cell
        {3.5f, 0, (35 + 5) / 2.0f},  // the last cell reaches the wrapped column x = 0
        {-0.5f, 0, 2.5f},            // outside counts as 0
        {-3, 1, 0},
        {9, 9, 0},
        {1e30f, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(field.interpolatedHeight(c.x, c.z), c.byte / 255, 1e-5) << c.x << "," << c.z;
}

TEST(TerrainHeightField, ModifyClampsIgnoresOutsidePointsAndWraps) {
    HeightField field(4);
    field.ensureTree();
    field.modify(1, 1, 1.5f, true);
    field.modify(2, 1, -3, true);
    field.modify(3, 1, 0.5f, true);
    field.modify(4, 2, 1, true);  // the wrapped column x = 0
    field.modify(5, 2, 1, false);
    field.modify(-1, 2, 1, false);
    EXPECT_EQ(field.byteAt(1, 1), 255);
    EXPECT_EQ(field.byteAt(2, 1), 0);
    EXPECT_EQ(field.byteAt(3, 1), 127);
    EXPECT_EQ(field.byteAt(0, 2), 255);
    EXPECT_EQ(field.byteAt(1, 2), 0);
    EXPECT_TRUE(field.treeValid()) << "points outside the grid leave the tree alone";
}

TEST(TerrainHeightField, ErrorTreeOfABump) {
    HeightField field(4);
    field.setByte(2, 2, 255);
    field.ensureTree();
    // The roots' hypotenuse midpoint is the bump. Node 7 (apex on the bump, hypotenuse along
    // x = 0) is flat itself, but its children's midpoints (1, 1) and (1, 3) sit half way
    // between the bump and a corner: half of 255 rounded up.
    EXPECT_EQ(field.errorByte(2), 255);
    EXPECT_EQ(field.maxHeightByte(2), 255);
    EXPECT_EQ(field.errorByte(3), 255);
    EXPECT_EQ(field.errorByte(7), 128);
    EXPECT_EQ(field.maxHeightByte(7), 255);
    HeightField flat(4);
    flat.ensureTree();
    for (uint32_t node = 2; node < flat.finestNode(); ++node) ASSERT_FALSE(flat.splittable(node)) << node;
}

TEST(TerrainHeightField, RealtimeEditsKeepTheTreeAsAFullRebuildMakesIt) {
    HeightField edited = rugged(16, 1);
    edited.ensureTree();
    std::mt19937 random(2);
    for (int edit = 0; edit < 200; ++edit) {
        // Edges included: their points stand on both wrapped sides.
        const int x = int(random() % 17), z = int(random() % 17);
        edited.modify(x, z, float(random() % 256) / 255, true);
    }
    HeightField rebuilt(16);
    for (int z = 0; z < 16; ++z)
        for (int x = 0; x < 16; ++x) rebuilt.setByte(x, z, edited.byteAt(x, z));
    rebuilt.ensureTree();
    EXPECT_EQ(edited.treeBuilds(), 1);
    expectSameTree(edited, rebuilt);
}

TEST(TerrainHeightField, EditsThatAreNotRealtimeRebuildOnceWhenNeeded) {
    HeightField field = rugged(8, 3);
    field.ensureTree();
    for (int i = 0; i < 20; ++i) field.modify(i % 8, i / 8, 0.5f, false);
    EXPECT_FALSE(field.treeValid());
    field.modify(1, 1, 1, true);  // an invalid tree is not patched
    field.ensureTree();
    field.ensureTree();
    EXPECT_EQ(field.treeBuilds(), 2);
}

}  // namespace
}  // namespace vexil::engine3d::terrain
