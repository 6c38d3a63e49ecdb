/*
 * Builds the triangle mesh of one view by repeated splitting. The run starts from two root
 * triangles that share a hypotenuse and keeps the candidates in a heap ordered by priority; each
 * split replaces a triangle by children, which are then culled, queued or kept as leaves.
 * Triangles refer to vertices and neighbours by index, and replaced ones stay in storage marked
 * dead until the live ones are gathered at the end. The results last until the next run on the
 * same object, so a user of the shared one has to read them before that.
 */
#include "engine3d/terrain/TerrainSplit.h"

#include <algorithm>

namespace vexil::engine3d::terrain {
namespace {

constexpr uint8_t kAllPlanes = 0x3F;
constexpr float kTiny = 0.000001f;

}  // namespace

TerrainSplit& sharedSplit() {
    static TerrainSplit split;
    return split;
}

void TerrainSplit::reserveVertices(size_t count) {
    count = std::min(count, kMaxVertices);
    if (vertices_.capacity() < count) vertices_.reserve(count);
}

int TerrainSplit::newVertex(int x, int z, float morphStart) {
    if (vertices_.size() == vertices_.capacity()) vertices_.reserve(vertices_.size() + vertices_.size() / 2 + 32);
    const float height = field_->heightAt(x, z);
    vertices_.push_back({x, z, height, morphStart, height});
    return int(vertices_.size() - 1);
}

int TerrainSplit::newTriangle(uint32_t node, int apex, int left, int right, uint8_t planes) {
    // Blocks are reached through pointers, so adding one leaves existing records where they are
    // and references to them stay valid. Later runs reuse the blocks from record 0, and the
    // assignment below overwrites every field.
    if (size_t(used_) == blocks_.size() * kBlock) blocks_.push_back(std::make_unique<std::array<Triangle, kBlock>>());
    const int t = used_++;
    at(t) = {node, planes, true, false, apex, left, right, -1, -1, -1};
    return t;
}

void TerrainSplit::run(const HeightField& field, const Frustum& frustum, const Vector& camera, int budget, bool morph) {
    field_ = &field;
    frustum_ = &frustum;
    camera_ = camera;
    size_ = field.size();
    vertices_.clear();
    heap_.clear();
    output_.clear();
    used_ = count_ = 0;

    const int s = size_;
    newVertex(0, 0, 0);
    newVertex(s, 0, 0);
    newVertex(s, s, 0);
    newVertex(0, s, 0);
    // The corners replaced no earlier surface, so starting at their own height makes morphing
    // leave them in place.
    for (SplitVertex& v : vertices_) v.morphStart = v.height;
    const int a = newTriangle(2, 1, 2, 0, kAllPlanes), b = newTriangle(3, 3, 0, 2, kAllPlanes);
    at(a).base = b;
    at(b).base = a;
    evaluate(a);
    evaluate(b);

    const auto lower = [](const std::pair<float, int>& x, const std::pair<float, int>& y) { return x.first < y.first; };
    while (!heap_.empty() && count_ < budget) {
        const int t = heap_.front().second;
        // A triangle split as another's base neighbour keeps its heap entry, which is dropped here
        // once it reaches the top.
        if (!at(t).live) {
            std::pop_heap(heap_.begin(), heap_.end(), lower);
            heap_.pop_back();
            continue;
        }
        const int cost = splitCost(t);
        // The cost is checked before anything changes, since a forced chain can't stop halfway:
        // with a budget of 2000 and 1999 triangles counted, a cost of 2 ends the run.
        if (count_ + cost > budget || vertices_.size() + size_t(cost) > kMaxVertices) break;
        std::pop_heap(heap_.begin(), heap_.end(), lower);
        heap_.pop_back();
        split(t);
    }

    for (int t = 0; t < used_; ++t) {
        const Triangle& tri = at(t);
        if (tri.live) output_.push_back({{tri.apex, tri.right, tri.left}});
    }
    if (morph) morphNewest();
    mostVertices_ = std::max(mostVertices_, vertices_.size());
    mostTriangles_ = std::max(mostTriangles_, output_.size());
}

void TerrainSplit::evaluate(int t) {
    Triangle& tri = at(t);
    const SplitVertex &a = vertices_[size_t(tri.apex)], &l = vertices_[size_t(tri.left)],
                      &r = vertices_[size_t(tri.right)];
    const bool splittable = field_->splittable(tri.node);
    const uint32_t cullBelow = uint32_t(size_) * uint32_t(size_);
    // The prism from height 0 to the node's maximum encloses its whole subtree. If it lies
    // entirely behind one plane the subtree is gone; if entirely in front, that plane's bit is
    // cleared and the children inherit the shorter list. The last splittable level skips this
    // test: for size 4 that is nodes 16 to 31.
    if (splittable && tri.node < cullBelow && tri.planes) {
        const float top = field_->maxHeightByte(tri.node) / 255.0f;
        const Vector prism[6] = {{float(a.x), 0, float(a.z)},   {float(l.x), 0, float(l.z)},
                                 {float(r.x), 0, float(r.z)},   {float(a.x), top, float(a.z)},
                                 {float(l.x), top, float(l.z)}, {float(r.x), top, float(r.z)}};
        for (int p = 0; p < 6; ++p) {
            if (!(tri.planes & (1 << p))) continue;
            const Plane& plane = frustum_->planes[size_t(p)];
            int inside = 0;
            for (const Vector& point : prism) inside += plane.distance(point) >= 0;
            if (inside == 0) return discard(t);
            if (inside == 6) tri.planes &= uint8_t(~(1 << p));
        }
    }
    if (splittable) {
        const Vector mid{(l.x + r.x) * 0.5f, (l.height + r.height) * 0.5f, (l.z + r.z) * 0.5f};
        // An error byte of 20 gives priority 2 at distance 10 but 0.2 at distance 100. The lower
        // bound on the distance avoids dividing by zero.
        const float priority = field_->errorByte(tri.node) / std::max(mid.distance(camera_), kTiny);
        ++count_;
        if (priority > kTiny) {
            heap_.emplace_back(priority, t);
            std::push_heap(
                heap_.begin(), heap_.end(),
                [](const std::pair<float, int>& x, const std::pair<float, int>& y) { return x.first < y.first; });
        } else {
            tri.leaf = true;
        }
        return;
    }
    if (tri.planes) {
        const Vector corners[3] = {
            {float(a.x), a.height, float(a.z)}, {float(l.x), l.height, float(l.z)}, {float(r.x), r.height, float(r.z)}};
        if (frustum_->outside(corners)) return discard(t);
    }
    tri.leaf = true;
    ++count_;
}

void TerrainSplit::relink(int neighbour, int from, int to) {
    if (neighbour < 0) return;
    Triangle& n = at(neighbour);
    if (n.leftLink == from) n.leftLink = to;
    if (n.rightLink == from) n.rightLink = to;
    if (n.base == from) n.base = to;
}

void TerrainSplit::discard(int t) {
    Triangle& tri = at(t);
    // The triangle has not been counted yet, so count_ stays as it is. Clearing the neighbours'
    // links makes this side look like a border, and later splits there need no partner.
    tri.live = false;
    relink(tri.leftLink, t, -1);
    relink(tri.rightLink, t, -1);
    relink(tri.base, t, -1);
}

int TerrainSplit::splitCost(int t) {
    int cost = 0;
    for (;;) {
        // A border triangle becomes two (+1) and a matched pair becomes four (+2). Otherwise the
        // base neighbour is coarser and has to split first: if that neighbour is in a matched
        // pair, the total is 2 + 2 = 4.
        const int b = at(t).base;
        if (b < 0) return cost + 1;
        if (at(b).base == t) return cost + 2;
        cost += 2;
        t = b;
    }
}

std::pair<int, int> TerrainSplit::splitAt(int t, int m) {
    const Triangle tri = at(t);
    const int c0 = newTriangle(2 * tri.node, m, tri.right, tri.apex, tri.planes);
    const int c1 = newTriangle(2 * tri.node + 1, m, tri.apex, tri.left, tri.planes);
    at(c0).rightLink = c1;
    at(c1).leftLink = c0;
    at(c0).base = tri.rightLink;
    at(c1).base = tri.leftLink;
    relink(tri.rightLink, t, c0);
    relink(tri.leftLink, t, c1);
    at(t).live = false;
    --count_;
    return {c0, c1};
}

void TerrainSplit::split(int t) {
    if (at(t).base >= 0 && at(at(t).base).base != t) split(at(t).base);
    // The base is read again because the forced split has relinked it to a child of the old
    // neighbour, or to -1 if that child was culled.
    const int b = at(t).base;
    const SplitVertex &l = vertices_[size_t(at(t).left)], &r = vertices_[size_t(at(t).right)];
    // Adding a vertex may move the array, so l and r must not be used after this call.
    const int m = newVertex((l.x + r.x) / 2, (l.z + r.z) / 2, (l.height + r.height) * 0.5f);
    const auto [c0, c1] = splitAt(t, m);
    if (b < 0) {
        evaluate(c0);
        evaluate(c1);
        return;
    }
    // The diamond's other half, its children linked to T's across the split edge.
    const auto [b0, b1] = splitAt(b, m);
    at(c0).leftLink = b1;
    at(b1).rightLink = c0;
    at(c1).rightLink = b0;
    at(b0).leftLink = c1;
    // Evaluation waits until all four children are linked, because a culled child has to be
    // removed from its neighbours' links.
    for (int child : {c0, c1, b0, b1}) evaluate(child);
}

void TerrainSplit::morphNewest() {
    const size_t m = std::min(output_.size() / 4, vertices_.size());
    if (m == 0) return;
    const size_t first = vertices_.size() - m;
    for (size_t i = 0; i < m; ++i) {
        SplitVertex& v = vertices_[first + i];
        // Vertices are stored in order of creation, so with 400 triangles the last 100 are
        // morphed: the oldest of them keeps its true height, number 75 goes three quarters of the
        // way to morphStart, and the newest 99 percent.
        v.shownHeight = v.height + float(i) / float(m) * (v.morphStart - v.height);
    }
}

}  // namespace vexil::engine3d::terrain
