// Spheres falling onto a bumpy ground mesh and rolling over it for many steps, as a game moves
// them: each step pushes every sphere ahead and down, and the sliding response must keep it on
// the surface, never a radius's worth inside it and never below it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "engine3d/collide/WorldUpdate.h"
#include "engine3d/kinds/Pivot.h"
#include "engine3d/mesh/MeshModel.h"

namespace vexil::engine3d {
namespace {

constexpr int kCells = 32;
constexpr float kCell = 4, kOrigin = -kCells * kCell / 2;
constexpr int kMover = 1, kGround = 2;

// A grid of gentle waves with a random bump of up to `bumps` at every vertex: small bumps make
// creases so shallow that a slide along one face ends a hair off the next, larger ones ridges,
// peaks and pits at the mesh's edges and corners.
class BumpyGround {
public:
    explicit BumpyGround(float bumps) {
        std::mt19937 random(41);
        std::uniform_real_distribution<float> bump(-bumps, bumps);
        for (int row = 0; row <= kCells; ++row)
            for (int column = 0; column <= kCells; ++column) {
                const float x = kOrigin + column * kCell, z = kOrigin + row * kCell;
                heights_[row][column] = 3 * std::sin(x * 0.1f) * std::sin(z * 0.08f + 1.5f) + bump(random);
            }
    }
    Vector vertex(int row, int column) const {
        return {kOrigin + column * kCell, heights_[row][column], kOrigin + row * kCell};
    }
    // The two triangles of a cell, clockwise seen from above.
    std::array<std::array<Vector, 3>, 2> cell(int row, int column) const {
        const Vector p00 = vertex(row, column), p10 = vertex(row, column + 1);
        const Vector p01 = vertex(row + 1, column), p11 = vertex(row + 1, column + 1);
        return {{{p01, p11, p10}, {p01, p10, p00}}};
    }
    std::unique_ptr<MeshModel> model() const {
        auto model = std::make_unique<MeshModel>();
        Surface& surface = model->body().createSurface({});
        for (int row = 0; row <= kCells; ++row)
            for (int column = 0; column <= kCells; ++column) {
                Vertex v;
                v.position = vertex(row, column);
                surface.addVertex(v);
            }
        auto index = [](int row, int column) { return uint16_t(row * (kCells + 1) + column); };
        for (int row = 0; row < kCells; ++row)
            for (int column = 0; column < kCells; ++column) {
                surface.addTriangle({{index(row + 1, column), index(row + 1, column + 1), index(row, column + 1)}});
                surface.addTriangle({{index(row + 1, column), index(row, column + 1), index(row, column)}});
            }
        return model;
    }

    // How far p is from the nearest triangle of the cells round it.
    float distance(const Vector& p) const {
        const int row = cellOf(p.z), column = cellOf(p.x);
        float nearest = INFINITY;
        for (int r = std::max(row - 1, 0); r <= std::min(row + 1, kCells - 1); ++r)
            for (int c = std::max(column - 1, 0); c <= std::min(column + 1, kCells - 1); ++c)
                for (const auto& t : cell(r, c)) nearest = std::min(nearest, distanceToTriangle(p, t));
        return nearest;
    }
    // The ground's height under p.
    float heightUnder(const Vector& p) const {
        const int row = cellOf(p.z), column = cellOf(p.x);
        const float u = (p.x - kOrigin) / kCell - column, w = (p.z - kOrigin) / kCell - row;
        const float h00 = heights_[row][column], h10 = heights_[row][column + 1];
        const float h01 = heights_[row + 1][column], h11 = heights_[row + 1][column + 1];
        // The diagonal from (0, 1) to (1, 0) parts the cell's two triangles.
        if (u + w >= 1) return h11 + (1 - u) * (h01 - h11) + (1 - w) * (h10 - h11);
        return h00 + u * (h10 - h00) + w * (h01 - h00);
    }

private:
    static int cellOf(float coordinate) {
        return std::clamp(int(std::floor((coordinate - kOrigin) / kCell)), 0, kCells - 1);
    }
    static float distanceToSegment(const Vector& p, const Vector& a, const Vector& b) {
        const Vector ab = b - a;
        const float along = std::clamp((p - a).dot(ab) / ab.dot(ab), 0.0f, 1.0f);
        return (p - (a + ab * along)).length();
    }
    static float distanceToTriangle(const Vector& p, const std::array<Vector, 3>& t) {
        const Vector n = (t[1] - t[0]).cross(t[2] - t[0]).normalized();
        const Vector onPlane = p - n * n.dot(p - t[0]);
        bool inside = true;
        for (int i = 0; i < 3; ++i) inside &= n.cross(t[(i + 1) % 3] - t[i]).dot(onPlane - t[i]) >= 0;
        if (inside) return std::fabs(n.dot(p - t[0]));
        return std::min(
            {distanceToSegment(p, t[0], t[1]), distanceToSegment(p, t[1], t[2]), distanceToSegment(p, t[2], t[0])});
    }

    float heights_[kCells + 1][kCells + 1];
};

TEST(BumpyGround, RollingSpheresNeverSinkIntoTheGround) {
    for (auto [bumps, response] : {std::pair{0.05f, kSlide},
                                   {0.05f, kSlideHorizontallyLimited},
                                   {0.6f, kSlide},
                                   {0.6f, kSlideHorizontallyLimited}}) {
        SCOPED_TRACE(testing::Message() << "bumps " << bumps << ", response " << response);
        const BumpyGround ground(bumps);
        EntityRegistry live;
        World world{live};
        CollisionTable table;
        table.set(kMover, kGround, {kPolygonMethod, response});
        world.setCollisionType(*world.add(ground.model(), nullptr).getObject(), kGround);

        // Spheres of radius 1 dropped at many places, each pushed ahead at its own speed and
        // heading (up to 1.5 units a step, more than a third of a cell) and down 0.5 a step.
        struct Roller {
            Object* sphere;
            float vx, vz;
        };
        std::vector<Roller> rollers;
        std::mt19937 random(9);
        std::uniform_real_distribution<float> place(-38, 38), heading(0, 6.2831853f), speed(0.1f, 1.5f);
        for (int i = 0; i < 200; ++i) {
            Object& sphere = *world.add(std::make_unique<Pivot>(), nullptr).getObject();
            world.setCollisionType(sphere, kMover);
            sphere.setPosition({place(random), 6, place(random)});
            sphere.reset();
            const float towards = heading(random), v = speed(random);
            rollers.push_back({&sphere, v * std::cos(towards), v * std::sin(towards)});
        }
        constexpr float kBound = 40;
        for (int step = 0; step < 200; ++step) {
            for (Roller& r : rollers) {
                const Vector p = r.sphere->worldPosition();
                if (std::fabs(p.x) > kBound && p.x * r.vx > 0) r.vx = -r.vx;
                if (std::fabs(p.z) > kBound && p.z * r.vz > 0) r.vz = -r.vz;
                r.sphere->setPosition(p + Vector{r.vx, -0.5f, r.vz});
            }
            updateWorld(world, table, 1);
            for (size_t i = 0; i < rollers.size(); ++i) {
                const Vector p = rollers[i].sphere->worldPosition();
                // Slides may carry a sphere past the bounds and over the ground's rim.
                if (std::fabs(p.x) > 60 || std::fabs(p.z) > 60) continue;
                const float distance = ground.distance(p);
                const float height = p.y - ground.heightUnder(p);
                ASSERT_TRUE(distance >= 1 - 1e-3f && height > 0)
                    << "sphere " << i << " at step " << step << ": " << distance << " from the ground, " << height
                    << " above it";
            }
        }
    }
}

}  // namespace
}  // namespace vexil::engine3d
