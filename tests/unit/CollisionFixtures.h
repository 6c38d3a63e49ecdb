// For collision and pick tests: a pivot-like object whose polygons are a list of triangles in
// its own space, the flat quads that walls, floors and ramps are made of, and comparing points.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine3d/collide/SweptTests.h"
#include "engine3d/entity/Object.h"
#include "tests/support/VectorExpect.h"

namespace vexil::engine3d::test {

using Triangle3 = std::array<Vector, 3>;

class Polygons final : public Object {
public:
    explicit Polygons(std::vector<Triangle3> triangles) : triangles_(std::move(triangles)) {}

    bool collide(const Line& line, float radius, CollisionState& state, const Transform& transform) override {
        bool hit = false;
        for (size_t i = 0; i < triangles_.size(); ++i) {
            const Triangle3& t = triangles_[i];
            if (sweepTriangle(line, radius, transform * t[0], transform * t[1], transform * t[2], state)) {
                state.triangle = int(i);
                hit = true;
            }
        }
        return hit;
    }

private:
    std::vector<Triangle3> triangles_;
};

// The quad a, b, c, d (clockwise seen from its front) as two triangles.
inline std::vector<Triangle3> quad(Vector a, Vector b, Vector c, Vector d) { return {{a, b, c}, {a, c, d}}; }

// Walls 20 wide: at z = 0 facing -z, at x = 0 facing -x; a floor at y = 0; a ramp rising at 45
// degrees towards +z from (y, z) = (0, 0), facing up and back.
inline std::vector<Triangle3> wallZ() { return quad({-10, 10, 0}, {10, 10, 0}, {10, -10, 0}, {-10, -10, 0}); }
inline std::vector<Triangle3> wallX() { return quad({0, 10, 10}, {0, 10, -10}, {0, -10, -10}, {0, -10, 10}); }
inline std::vector<Triangle3> floorY() { return quad({-10, 0, 10}, {10, 0, 10}, {10, 0, -10}, {-10, 0, -10}); }
inline std::vector<Triangle3> ramp() { return quad({-10, 0, 0}, {-10, 10, 10}, {10, 10, 10}, {10, 0, 0}); }

}  // namespace vexil::engine3d::test
