// A terrain's square height field of 2^n x 2^n grid points (one byte each, height = byte / 255,
// coordinates wrapping with the size) and its error tree: for every splittable node of the
// binary triangle tree (heap-numbered, roots 2 and 3) the largest error and the largest height
// byte of the node and everything below it. The tree is rebuilt lazily after edits, or kept up
// to date along the edited point's paths.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vexil::engine3d::terrain {

struct GridPoint {
    int x = 0, z = 0;
};

// A node's corners: apex and the two ends of its hypotenuse.
struct NodeCorners {
    GridPoint apex, left, right;
};

// The two roots: node 2 (apex (size, 0), hypotenuse (size, size) to (0, 0)) and node 3 (apex
// (0, size), hypotenuse (0, 0) to (size, size)).
std::array<NodeCorners, 2> rootCorners(int size);
// Children of a node with corners c split at the hypotenuse midpoint m: 2k then 2k + 1.
inline NodeCorners firstChild(const NodeCorners& c, GridPoint m) { return {m, c.right, c.apex}; }
inline NodeCorners secondChild(const NodeCorners& c, GridPoint m) { return {m, c.apex, c.left}; }
inline GridPoint midpoint(GridPoint a, GridPoint b) { return {(a.x + b.x) / 2, (a.z + b.z) / 2}; }

class HeightField {
public:
    // The largest side: the image loader's largest image, 8192 x 8192 pixels.
    static constexpr int kMaxSize = 8192;
    // Whether `size` is a power of two from 1 to kMaxSize.
    static bool validSize(int size);

    // All heights 0; `size` must be valid.
    explicit HeightField(int size);

    int size() const { return size_; }
    // Node indices at and above this are the finest triangles, never split.
    uint32_t finestNode() const { return 2 * uint32_t(size_) * uint32_t(size_); }

    // The byte at a grid point, coordinates wrapped with the mask.
    uint8_t byteAt(int x, int z) const { return heights_[size_t(z & mask_) * size_t(size_) + size_t(x & mask_)]; }
    float heightAt(int x, int z) const { return byteAt(x, z) / 255.0f; }
    // TerrainHeight: 0 when a coordinate is negative or greater than the size.
    float height(int x, int z) const;
    // The bilinear height at a terrain-space point; grid points outside 0..size count as 0.
    float interpolatedHeight(float x, float z) const;

    // Loading: sets a byte with no care for the error tree (call invalidate after).
    void setByte(int x, int z, uint8_t b) { heights_[size_t(z & mask_) * size_t(size_) + size_t(x & mask_)] = b; }
    // ModifyTerrain: ignored outside 0..size; heights are clamped to 0..1. With `realtime` and a
    // valid tree the tree is updated along the point's paths, else it is marked invalid.
    void modify(int x, int z, float height, bool realtime);

    bool treeValid() const { return treeValid_; }
    void invalidate() { treeValid_ = false; }
    // Builds the tree when it is invalid.
    void ensureTree();
    // Full builds so far (for tests of lazy rebuilding).
    int treeBuilds() const { return treeBuilds_; }

    // A node's error byte and maximum-height byte; nodes at or above finestNode have none.
    uint8_t errorByte(uint32_t node) const { return error_[node]; }
    uint8_t maxHeightByte(uint32_t node) const { return maxHeight_[node]; }
    // Whether a node is split further: below finestNode with a non-zero error byte.
    bool splittable(uint32_t node) const { return node < finestNode() && error_[node] != 0; }

private:
    struct Bytes {
        uint8_t error, maxHeight;
    };
    Bytes build(uint32_t node, const NodeCorners& c);
    Bytes update(uint32_t node, const NodeCorners& c, GridPoint p);
    Bytes cornersOnly(const NodeCorners& c) const;
    Bytes own(const NodeCorners& c) const;

    int size_, mask_;
    std::vector<uint8_t> heights_;
    std::vector<uint8_t> error_, maxHeight_;
    bool treeValid_ = false;
    int treeBuilds_ = 0;
};

}  // namespace vexil::engine3d::terrain
