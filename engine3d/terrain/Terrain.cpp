// Terrain::render: the split for this view, written into the terrain's vertex buffer as one
// batch. Terrain::collide: the error tree walked against the swept box.
#include "engine3d/terrain/Terrain.h"

#include <algorithm>

#include "engine3d/collide/SweptTests.h"
#include "engine3d/collide/WorldCollide.h"
#include "engine3d/render/Frustum.h"
#include "engine3d/terrain/TerrainSplit.h"
#include "graphics/scene/SceneCommands.h"

namespace vexil::engine3d {
namespace {

using terrain::GridPoint;
using terrain::NodeCorners;

// The normalised sum of the four face normals around a grid point.
Vector smoothNormal(const terrain::HeightField& field, int x, int z) {
    const float h = field.heightAt(x, z);
    // Neighbours lie one grid step away and heightAt wraps, so a border point also takes heights
    // from the opposite side. Each cross product below has a y of 1, so the sum's y is 4 whatever
    // the slopes and it can't be a zero vector; flat ground gives (0, 4, 0), normalised to (0, 1,
    // 0).
    const Vector east{1, field.heightAt(x + 1, z) - h, 0}, west{-1, field.heightAt(x - 1, z) - h, 0};
    const Vector north{0, field.heightAt(x, z + 1) - h, 1}, south{0, field.heightAt(x, z - 1) - h, -1};
    const Vector sum = north.cross(east) + east.cross(south) + south.cross(west) + west.cross(north);
    return sum.normalized();
}

}  // namespace

void (*terrainWarning)(const char* text) = nullptr;

// Zeroing the capacities along with dropping the buffer lets the next fill size it for the new
// budget; kept capacities would hold it at the old size through fill's max. A negative level
// counts as 0 in the reservation.
void Terrain::setDetail(int level, bool morph) {
    detail_ = level;
    morph_ = morph;
    buffer_.reset();
    vertexCapacity_ = triangleCapacity_ = 0;
    terrain::sharedSplit().reserveVertices(size_t(std::max(level, 0)) + 32);
}

Vector Terrain::surfacePoint(const Vector& world) {
    const Transform& placed = worldTransform();
    // Only y is replaced, and in terrain space, so under a tilted transform the point moves along
    // the terrain's own y axis rather than straight up in the world.
    const Vector local = placed.inverse() * world;
    return placed * Vector{local.x, field_.interpolatedHeight(local.x, local.z), local.z};
}

void Terrain::render(const Frustum& frustum) {
    field_.ensureTree();
    const Frustum local = frustum.transformed(renderTransform.inverse());
    terrain::TerrainSplit& split = terrain::sharedSplit();
    split.run(field_, local, local.points[Frustum::kEye], detail_, morph_);
    // The split storage is shared, so its result has to be copied out before another terrain runs
    // it. This call also sets renderedTriangles_, which the test below relies on.
    fill();
    if (graphics::scene::Scene* scene = graphics::scene::currentScene()) {
        scene->stats[1] = float(split.mostVertices());
        scene->stats[2] = float(split.mostTriangles());
    }
    if (renderedTriangles_ == 0) return;
    (renderBrush.transparent() ? blendedQueue : opaqueQueue)
        .push({buffer_.get(), 0, int(split.vertices().size()), 0, int(renderedTriangles_), &renderBrush});
}

void Terrain::fill() {
    const terrain::TerrainSplit& split = terrain::sharedSplit();
    const auto vertices = split.vertices();
    const auto triangles = split.triangles();
    // The 32 spare entries keep small changes between views from reallocating: 100 vertices give a
    // capacity of 132, and 120 in the next view still fit. Passing either limit replaces the whole
    // buffer, and neither capacity shrinks.
    if (!buffer_ || vertices.size() > vertexCapacity_ || triangles.size() > triangleCapacity_) {
        vertexCapacity_ = std::max(vertexCapacity_, vertices.size() + 32);
        triangleCapacity_ = std::max(triangleCapacity_, triangles.size() + 32);
        buffer_ = std::make_unique<graphics::scene::VertexBuffer>(vertexCapacity_);
        buffer_->indices().resize(triangleCapacity_ * 3);
    }
    const float size = float(field_.size());
    const auto out = buffer_->vertices();
    for (size_t i = 0; i < vertices.size(); ++i) {
        const terrain::SplitVertex& v = vertices[i];
        graphics::scene::Vertex& o = out[i];
        o.x = float(v.x);
        o.y = v.shownHeight;
        o.z = float(v.z);
        const Vector n = shading_ ? smoothNormal(field_, v.x, v.z) : Vector{0, 1, 0};
        o.nx = n.x;
        o.ny = n.y;
        o.nz = n.z;
        o.color = 0xFFFFFFFF;
        o.u0 = o.u1 = float(v.x);
        o.v0 = o.v1 = size - float(v.z);
    }
    std::vector<uint16_t>& indices = buffer_->indices();
    for (size_t t = 0; t < triangles.size(); ++t) {
        // Sixteen bits are enough because the split stops at 65535 vertices. Entries beyond the
        // current triangles keep old values, which the triangle count given to the render queue
        // leaves out.
        for (int c = 0; c < 3; ++c) indices[3 * t + size_t(c)] = uint16_t(triangles[t].v[c]);
    }
    renderedTriangles_ = triangles.size();
    buffer_->changed();
}

bool Terrain::collide(const Line& line, float radius, CollisionState& state, const Transform& transform) {
    field_.ensureTree();
    // This terrain-space box only rejects nodes; the triangles are swept in world space, where the
    // line and radius are given.
    const Box query = sweptBoxIn(line, radius, transform.inverse());

    bool hit = false;
    const uint32_t finest = field_.finestNode();
    auto corner = [&](GridPoint p) { return transform * Vector{float(p.x), field_.heightAt(p.x, p.z), float(p.z)}; };
    auto visit = [&](auto& self, uint32_t node, const NodeCorners& c) -> void {
        const float top = node < finest
                              ? field_.maxHeightByte(node) / 255.0f
                              : std::max({field_.heightAt(c.apex.x, c.apex.z), field_.heightAt(c.left.x, c.left.z),
                                          field_.heightAt(c.right.x, c.right.z)});
        const int x0 = std::min({c.apex.x, c.left.x, c.right.x}), x1 = std::max({c.apex.x, c.left.x, c.right.x});
        const int z0 = std::min({c.apex.z, c.left.z, c.right.z}), z1 = std::max({c.apex.z, c.left.z, c.right.z});
        // A node is treated as a block from height 0 to its top over its bounding rectangle. The
        // top covers everything below the node, so rejecting it drops the whole subtree without
        // missing a triangle.
        if (float(x1) < query.a.x || float(x0) > query.b.x || float(z1) < query.a.z || float(z0) > query.b.z ||
            top < query.a.y || 0 > query.b.y)
            return;
        // An error byte of 0 ends the descent early, so a flat region is swept as one large
        // triangle instead of its many small ones.
        if (field_.splittable(node)) {
            const GridPoint m = terrain::midpoint(c.left, c.right);
            self(self, 2 * node, terrain::firstChild(c, m));
            self(self, 2 * node + 1, terrain::secondChild(c, m));
            return;
        }
        ++sweptTriangleCount();
        const Vector a = corner(c.apex), r = corner(c.right), l = corner(c.left);
        constexpr float kTiny = 0.000001f;
        if ((a - r).length() <= kTiny || (r - l).length() <= kTiny || (l - a).length() <= kTiny) {
            if (terrainWarning) terrainWarning("OUCH!");
        }
        if (sweepTriangle(line, radius, a, r, l, state)) {
            state.surface = nullptr;
            state.triangle = -1;
            hit = true;
        }
    };
    const auto roots = terrain::rootCorners(field_.size());
    visit(visit, 2, roots[0]);
    visit(visit, 3, roots[1]);
    return hit;
}

}  // namespace vexil::engine3d
