/*
 * Keeps a square grid of byte heights and, over it, a binary tree of triangles with an error and a
 * greatest height per node. Nodes 2 and 3 are the roots, and node n splits at the midpoint between
 * its left and right corners into 2n and 2n + 1. A node's bytes are maxima over its whole subtree,
 * so they bound everything below it. A change either refreshes the affected paths at once or marks
 * the tree stale, and then ensureTree must run before the tree is read.
 */
#include "engine3d/terrain/HeightField.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vexil::engine3d::terrain {
namespace {

// Inside or on the triangle (either winding).
bool contains(const NodeCorners& c, GridPoint p) {
    // The sign tells on which side of the line from a to b the point q lies; 0 means on the line.
    auto side = [](GridPoint a, GridPoint b, GridPoint q) {
        return int64_t(b.x - a.x) * (q.z - a.z) - int64_t(b.z - a.z) * (q.x - a.x);
    };
    const int64_t d0 = side(c.apex, c.left, p), d1 = side(c.left, c.right, p), d2 = side(c.right, c.apex, p);
    const bool negative = d0 < 0 || d1 < 0 || d2<0, positive = d0> 0 || d1 > 0 || d2 > 0;
    // Only mixed signs mean outside, so a point on a shared edge belongs to both triangles.
    return !(negative && positive);
}

}  // namespace

// The two triangles share the diagonal from (0, 0) to (size, size) and together cover the square.
std::array<NodeCorners, 2> rootCorners(int size) {
    return {NodeCorners{{size, 0}, {size, size}, {0, 0}}, NodeCorners{{0, size}, {0, 0}, {size, size}}};
}

// A power of two has a single bit set: 8 & 7 is 0, but 6 & 5 is 4. Wrapping coordinates with mask_
// depends on this.
bool HeightField::validSize(int size) { return size >= 1 && size <= kMaxSize && (size & (size - 1)) == 0; }

// The tree arrays are indexed by node number and stop before finestNode, since the finest nodes
// are worked out from their corners.
HeightField::HeightField(int size)
    : size_(size),
      mask_(size - 1),
      heights_(size_t(size) * size_t(size)),
      error_(finestNode()),
      maxHeight_(finestNode()) {}

float HeightField::height(int x, int z) const {
    if (x < 0 || z < 0 || x > size_ || z > size_) return 0;
    return heightAt(x, z);
}

float HeightField::interpolatedHeight(float x, float z) const {
    const float x0 = std::floor(x), z0 = std::floor(z);
    const float fx = x - x0, fz = z - z0;
    // Far outside the grid every corner reads 0; this also keeps the conversion in range.
    if (!(x0 >= -1 && x0 <= size_ && z0 >= -1 && z0 <= size_)) return 0;
    const int ix = int(x0), iz = int(z0);
    const float h00 = height(ix, iz), h10 = height(ix + 1, iz), h01 = height(ix, iz + 1), h11 = height(ix + 1, iz + 1);
    // Blends along x on both rows, then along z between the results.
    const float a = h00 + (h10 - h00) * fx, b = h01 + (h11 - h01) * fx;
    return a + (b - a) * fz;
}

void HeightField::modify(int x, int z, float height, bool realtime) {
    if (x < 0 || z < 0 || x > size_ || z > size_) return;
    // Truncates, so 0.5 is stored as 127; negative heights and NaN become 0.
    const uint8_t b = height > 0 ? uint8_t(std::min(height, 1.0f) * 255) : 0;
    setByte(x, z, b);
    if (!realtime || !treeValid_) {
        treeValid_ = false;
        return;
    }
    // Edges wrap: the point also stands at x = size when x is 0, and likewise for z.
    const int xs[2] = {x & mask_, (x & mask_) == 0 ? size_ : -1};
    // With size 8, a coordinate of 0 gives {0, 8} and 3 gives {3, -1}, where -1 is skipped. A grid
    // corner is thus updated in four places.
    const int zs[2] = {z & mask_, (z & mask_) == 0 ? size_ : -1};
    const auto roots = rootCorners(size_);
    for (int px : xs) {
        for (int pz : zs) {
            if (px < 0 || pz < 0) continue;
            update(2, roots[0], {px, pz});
            update(3, roots[1], {px, pz});
        }
    }
}

void HeightField::ensureTree() {
    if (treeValid_) return;
    const auto roots = rootCorners(size_);
    build(2, roots[0]);
    build(3, roots[1]);
    treeValid_ = true;
    ++treeBuilds_;
}

HeightField::Bytes HeightField::cornersOnly(const NodeCorners& c) const {
    return {0, std::max({byteAt(c.apex.x, c.apex.z), byteAt(c.left.x, c.left.z), byteAt(c.right.x, c.right.z)})};
}

// The node's own bytes before the maxima over its children. Heights are bytes, so the error
// |h(M) - (h(L) + h(R)) / 2| x 255 rounded up is half the byte difference rounded up.
HeightField::Bytes HeightField::own(const NodeCorners& c) const {
    const GridPoint m = midpoint(c.left, c.right);
    // Left 10, right 21 and middle 18 give |36 - 31| = 5, stored as 3. The largest value, 510,
    // gives 255 and still fits a byte.
    const int twice = std::abs(2 * byteAt(m.x, m.z) - byteAt(c.left.x, c.left.z) - byteAt(c.right.x, c.right.z));
    return {uint8_t((twice + 1) / 2), cornersOnly(c).maxHeight};
}

HeightField::Bytes HeightField::build(uint32_t node, const NodeCorners& c) {
    if (node >= finestNode()) return cornersOnly(c);
    const GridPoint m = midpoint(c.left, c.right);
    // The children's bytes are taken from the return values because finest children have no array
    // entries.
    const Bytes self = own(c), a = build(2 * node, firstChild(c, m)), b = build(2 * node + 1, secondChild(c, m));
    error_[node] = std::max({self.error, a.error, b.error});
    maxHeight_[node] = std::max({self.maxHeight, a.maxHeight, b.maxHeight});
    return {error_[node], maxHeight_[node]};
}

HeightField::Bytes HeightField::update(uint32_t node, const NodeCorners& c, GridPoint p) {
    if (node >= finestNode()) return cornersOnly(c);
    // A height affects only triangles that contain its point, edges included, so other subtrees
    // keep their stored bytes.
    if (!contains(c, p)) return {error_[node], maxHeight_[node]};
    const GridPoint m = midpoint(c.left, c.right);
    const Bytes self = own(c), a = update(2 * node, firstChild(c, m), p),
                b = update(2 * node + 1, secondChild(c, m), p);
    // Computed afresh rather than only raised, so lowering a height can bring the maxima down.
    error_[node] = std::max({self.error, a.error, b.error});
    maxHeight_[node] = std::max({self.maxHeight, a.maxHeight, b.maxHeight});
    return {error_[node], maxHeight_[node]};
}

}  // namespace vexil::engine3d::terrain
