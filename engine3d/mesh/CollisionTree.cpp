/*
 * Flattens a body's surfaces into one vertex list and one triangle list, then splits the triangles
 * recursively into a binary tree of boxes. The triangle records stay in place: build sorts order_,
 * a list of triangle indices, and a leaf names a range of it. Nodes refer to each other by index
 * in nodes_, with the root at 0. The tree is a snapshot, so changed geometry needs a new one.
 */
#include "engine3d/mesh/CollisionTree.h"

#include <algorithm>
#include <numeric>

#include "engine3d/mesh/MeshBody.h"

namespace vexil::engine3d {
namespace {

float component(const Vector& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

// The axis of largest extent; ties go to y, then z.
int splitAxis(const Box& box) {
    const float x = box.width(), y = box.height(), z = box.depth();
    const float largest = std::max({x, y, z});
    if (largest == y) return 1;
    if (largest == z) return 2;
    return 0;
}

}  // namespace

CollisionTree::CollisionTree(const MeshBody& body) {
    for (uint32_t s = 0; s < body.surfaceCount(); ++s) {
        const Surface& surface = body.surface(s);
        // Triangle indices count from 0 in their own surface; base shifts them into the joint
        // list. After a first surface of 100 vertices, index 2 of the second becomes 102.
        const auto base = uint32_t(vertices_.size());
        for (const Vertex& v : surface.vertices()) vertices_.push_back(v.position);
        const auto triangles = surface.triangles();
        for (uint32_t t = 0; t < triangles.size(); ++t) {
            const Triangle& tri = triangles[t];
            if (!surface.isComplete(tri)) continue;
            triangles_.push_back({s, {base + tri.v[0], base + tri.v[1], base + tri.v[2]}, t});
        }
    }
    std::vector<float> keys(triangles_.size());
    order_.resize(triangles_.size());
    std::iota(order_.begin(), order_.end(), 0u);
    nodes_.reserve(2 * (triangles_.size() / kLeafSize) + 1);
    // Runs even without triangles, so root() and rootBox() always find a node, here one empty
    // leaf.
    build(0, uint32_t(triangles_.size()), keys);
}

uint32_t CollisionTree::build(uint32_t first, uint32_t count, std::vector<float>& keys) {
    // Kept as an index, not a reference: the recursive calls below append to nodes_ and may move
    // it.
    const auto index = uint32_t(nodes_.size());
    nodes_.emplace_back();
    Box box;
    for (uint32_t n = first; n < first + count; ++n) {
        const CollisionTriangle& t = triangles_[order_[n]];
        for (uint32_t corner : t.v) box.grow(vertices_[corner]);
    }
    nodes_[index].box = box;
    if (count <= kLeafSize) {
        nodes_[index].first = first;
        nodes_[index].count = count;
        leaves_.push_back(index);
        return index;
    }
    const int axis = splitAxis(box);
    for (uint32_t n = first; n < first + count; ++n) {
        const CollisionTriangle& t = triangles_[order_[n]];
        const Vector centroid = (vertices_[t.v[0]] + vertices_[t.v[1]] + vertices_[t.v[2]]) * 0.33333334f;
        keys[order_[n]] = component(centroid, axis);
    }
    std::stable_sort(order_.begin() + first, order_.begin() + first + count,
                     [&](uint32_t p, uint32_t q) { return keys[p] < keys[q]; });
    // Halving by count bounds the depth even when all centroids coincide: 40 triangles give 20 and
    // 20, then four leaves of 10.
    const uint32_t half = count / 2;
    const uint32_t left = build(first, half, keys);
    const uint32_t right = build(first + half, count - half, keys);
    nodes_[index].left = int32_t(left);
    nodes_[index].right = int32_t(right);
    return index;
}

bool CollisionTree::segmentMeets(const Line& line, const Box& box) {
    // The part of the segment inside the slabs so far, limited to the segment by starting at 0 and
    // 1. A slab from 2 to 4 with origin 0 and direction 8 narrows it to 0.25..0.5.
    float enter = 0, leave = 1;
    const float o[] = {line.o.x, line.o.y, line.o.z}, d[] = {line.d.x, line.d.y, line.d.z};
    const float lo[] = {box.a.x, box.a.y, box.a.z}, hi[] = {box.b.x, box.b.y, box.b.z};
    for (int axis = 0; axis < 3; ++axis) {
        if (d[axis] == 0) {
            if (o[axis] < lo[axis] || o[axis] > hi[axis]) return false;
            continue;
        }
        float t0 = (lo[axis] - o[axis]) / d[axis], t1 = (hi[axis] - o[axis]) / d[axis];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    return true;
}

}  // namespace vexil::engine3d
