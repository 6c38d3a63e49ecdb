#include "engine3d/kinds/Plane.h"

#include <algorithm>

#include "engine3d/render/Frustum.h"

namespace vexil::engine3d {
namespace {

using graphics::scene::Vertex;

// Where the segment from a to b meets y = 0 (a and b on either side).
Vector crossing(const Vector& a, const Vector& b) { return a + (b - a) * (a.y / (a.y - b.y)); }

}  // namespace

PlaneModel::PlaneModel(int segments) : segments_(std::clamp(segments, 1, kMaxSegments)) {}

PlaneModel::PlaneModel(const PlaneModel& other) : Model(other), segments_(other.segments_) {}

PlaneModel::~PlaneModel() = default;

bool PlaneModel::collide(const Line& line, float radius, CollisionState& state, const Transform& transform) {
    // The plane's up direction in world space, square to the plane whatever the scale.
    Vector up = transform.m.k.cross(transform.m.i);
    if (up.dot(transform.m.j) < 0) up = up * -1;
    up = up.normalized();
    const float height = up.dot(line.o - transform.v), drop = up.dot(line.d);
    if (!(drop < 0)) return false;
    const float time = (radius - height) / drop;
    if (!(time >= 0 && time <= state.time)) return false;
    state.time = time;
    state.normal = up;
    state.surface = nullptr;
    state.triangle = -1;
    return true;
}

void PlaneModel::render(const Frustum& frustum) {
    const Frustum local = frustum.transformed(renderTransform.inverse());
    const Vector eye = local.points[Frustum::kEye];
    if (eye.y <= 0) return;

    // The far rectangle's grid, row by row from its first edge to the opposite one.
    const int n = segments_;
    const Vector& c0 = local.points[Frustum::kFar0];
    const Vector& c1 = local.points[Frustum::kFar1];
    const Vector& c2 = local.points[Frustum::kFar2];
    const Vector& c3 = local.points[Frustum::kFar3];
    grid_.resize(size_t(n + 1) * size_t(n + 1));
    for (int row = 0; row <= n; ++row) {
        const float f = float(row) / float(n);
        const Vector from = c0 + (c1 - c0) * f, to = c3 + (c2 - c3) * f;
        for (int column = 0; column <= n; ++column)
            grid_[size_t(row * (n + 1) + column)] = from + (to - from) * (float(column) / float(n));
    }

    if (!buffer_) buffer_ = std::make_unique<graphics::scene::VertexBuffer>(size_t(n) * size_t(n) * 5);
    std::span<Vertex> vertices = buffer_->vertices();
    std::vector<uint16_t>& indices = buffer_->indices();
    indices.clear();
    int made = 0;
    for (int row = 0; row < n; ++row)
        for (int column = 0; column < n; ++column) {
            const size_t at = size_t(row * (n + 1) + column);
            // Clockwise on the screen: a grid row runs down the view, the next row beside it.
            const Vector cell[4] = {grid_[at], grid_[at + size_t(n) + 1], grid_[at + size_t(n) + 2], grid_[at + 1]};
            // Walk the cell's edges: corners above the plane drop out, edges through it give
            // their crossing, corners below give where the eye's ray through them meets it.
            Vector polygon[8];
            int count = 0;
            for (int k = 0; k < 4; ++k) {
                const Vector& a = cell[k];
                const Vector& b = cell[(k + 1) % 4];
                if (a.y <= 0) polygon[count++] = crossing(eye, a);
                if ((a.y > 0) != (b.y > 0)) polygon[count++] = crossing(a, b);
            }
            if (count < 3 || count > 5) continue;
            for (int p = 0; p < count; ++p) {
                Vertex& v = vertices[size_t(made + p)];
                v = Vertex{};
                v.x = polygon[p].x;
                v.z = polygon[p].z;
                v.ny = 1;
                v.u0 = v.u1 = polygon[p].x;
                v.v0 = v.v1 = polygon[p].z;
            }
            // Fans from the first point; a mirrored view sees the plane's top the other way round.
            for (int p = 1; p + 1 < count; ++p) {
                const auto second = uint16_t(made + p), third = uint16_t(made + p + 1);
                indices.push_back(uint16_t(made));
                indices.push_back(frustum.mirrored ? third : second);
                indices.push_back(frustum.mirrored ? second : third);
            }
            made += count;
        }
    if (made <= 2) return;
    buffer_->changed();
    (renderBrush.transparent() ? blendedQueue : opaqueQueue)
        .push({buffer_.get(), 0, made, 0, int(indices.size() / 3), &renderBrush});
}

}  // namespace vexil::engine3d
