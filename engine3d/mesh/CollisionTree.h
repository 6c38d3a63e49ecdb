// The collision tree of a mesh body: a flat copy of every vertex position, one record per
// triangle, and a binary tree of boxes over the triangles whose leaves hold at most 16 of them.
// Collisions, picks and MeshesIntersect walk it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine3d/geom/Box.h"
#include "engine3d/geom/Line.h"

namespace vexil::engine3d {

class MeshBody;

struct CollisionTriangle {
    uint32_t surface;  // index in the body's surface list (from 0)
    uint32_t v[3];     // into the tree's vertices
    uint32_t index;    // the triangle's index in its surface
};

class CollisionTree {
public:
    static constexpr uint32_t kLeafSize = 16;

    struct Node {
        Box box;
        int32_t left = -1, right = -1;  // children of an inner node
        uint32_t first = 0, count = 0;  // a leaf's range of triangleOrder()
        bool isLeaf() const { return left < 0; }
    };

    // Triangles with a corner outside their surface's vertex list are left out.
    explicit CollisionTree(const MeshBody& body);

    std::span<const Vector> vertices() const { return vertices_; }
    std::span<const CollisionTriangle> triangles() const { return triangles_; }
    Vector corner(const CollisionTriangle& t, int n) const { return vertices_[t.v[n]]; }

    std::span<const Node> nodes() const { return nodes_; }
    const Node& root() const { return nodes_.front(); }
    // Bounds of every triangle; empty when there are none.
    const Box& rootBox() const { return nodes_.front().box; }
    // The leaf nodes, left to right.
    std::span<const uint32_t> leaves() const { return leaves_; }
    // A leaf's triangles, as indices into triangles().
    std::span<const uint32_t> leafTriangles(const Node& leaf) const {
        return std::span<const uint32_t>(order_).subspan(leaf.first, leaf.count);
    }

    // Calls f(leaf) for each leaf whose box overlaps `box` (touching counts).
    template <class F>
    void forEachLeaf(const Box& box, F&& f) const {
        visit([&](const Box& b) { return overlaps(b, box); }, f);
    }
    // Calls f(leaf) for each leaf whose box, grown by `radii` on each axis, the segment from
    // line.o to line.o + line.d meets.
    template <class F>
    void forEachLeafAlong(const Line& line, const Vector& radii, F&& f) const {
        visit([&](const Box& b) { return segmentMeets(line, Box(b.a - radii, b.b + radii)); }, f);
    }

    static bool overlaps(const Box& p, const Box& q) {
        return std::max(p.a.x, q.a.x) <= std::min(p.b.x, q.b.x) && std::max(p.a.y, q.a.y) <= std::min(p.b.y, q.b.y) &&
               std::max(p.a.z, q.a.z) <= std::min(p.b.z, q.b.z);
    }
    static bool segmentMeets(const Line& line, const Box& box);

private:
    template <class Test, class F>
    void visit(const Test& test, F& f) const {
        uint32_t stack[64];
        int top = 0;
        stack[top++] = 0;
        while (top) {
            const Node& node = nodes_[stack[--top]];
            if (!test(node.box)) continue;
            if (node.isLeaf()) {
                f(node);
            } else {
                stack[top++] = uint32_t(node.right);
                stack[top++] = uint32_t(node.left);
            }
        }
    }
    uint32_t build(uint32_t first, uint32_t count, std::vector<float>& centroids);

    std::vector<Vector> vertices_;
    std::vector<CollisionTriangle> triangles_;
    std::vector<uint32_t> order_;
    std::vector<Node> nodes_;
    std::vector<uint32_t> leaves_;
};

}  // namespace vexil::engine3d
