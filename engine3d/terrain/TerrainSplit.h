// The view-dependent split of a terrain's triangle tree: from the two roots, the triangle with
// the highest error over distance is split first (with its base neighbour, so no cracks open)
// until the triangle budget is reached, culling against the view on the way. One work storage
// serves every terrain and is rebuilt for each view.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "engine3d/render/Frustum.h"
#include "engine3d/terrain/HeightField.h"

namespace vexil::engine3d::terrain {

struct SplitVertex {
    int x = 0, z = 0;
    float height = 0;       // the field's height at the grid point
    float morphStart = 0;   // the height of the surface it replaced
    float shownHeight = 0;  // the height output: morphed or true
};

// An output triangle's vertices as drawn: apex, right, left.
struct SplitTriangle {
    int v[3];
};

class TerrainSplit {
public:
    // Splits `field`'s tree (which must be valid) for a camera at `camera` seeing `frustum`, both
    // in terrain space, until `budget` triangles are live; with `morph` the newest vertices are
    // pulled toward the surface they replaced. Never more than `budget` triangles (the two roots
    // aside) nor more than 65535 vertices come out.
    void run(const HeightField& field, const Frustum& frustum, const Vector& camera, int budget, bool morph);

    std::span<const SplitVertex> vertices() const { return vertices_; }
    std::span<const SplitTriangle> triangles() const { return output_; }

    // The largest vertex and triangle counts of any run so far.
    size_t mostVertices() const { return mostVertices_; }
    size_t mostTriangles() const { return mostTriangles_; }

    // Makes room for at least `count` vertices (TerrainDetail grows it to the level + 32).
    void reserveVertices(size_t count);

private:
    static constexpr size_t kBlock = 64;
    static constexpr size_t kMaxVertices = 65535;
    struct Triangle {
        uint32_t node = 0;
        uint8_t planes = 0;  // frustum planes not yet known to hold the whole triangle
        bool live = false, leaf = false;
        int apex = 0, left = 0, right = 0;             // vertices
        int leftLink = -1, rightLink = -1, base = -1;  // neighbouring triangles
    };

    Triangle& at(int t) { return (*blocks_[size_t(t) / kBlock])[size_t(t) % kBlock]; }
    int newTriangle(uint32_t node, int apex, int left, int right, uint8_t planes);
    int newVertex(int x, int z, float morphStart);
    void evaluate(int t);
    void discard(int t);
    void relink(int neighbour, int from, int to);
    // Triangles a split of t adds, its forced splits included.
    int splitCost(int t);
    void split(int t);
    // Replaces t by its two children around the new vertex m, linked to t's outer neighbours.
    std::pair<int, int> splitAt(int t, int m);
    void morphNewest();

    const HeightField* field_ = nullptr;
    const Frustum* frustum_ = nullptr;
    Vector camera_;
    int size_ = 0;

    std::vector<SplitVertex> vertices_;
    std::vector<std::unique_ptr<std::array<Triangle, kBlock>>> blocks_;
    int used_ = 0;   // triangle records of this run
    int count_ = 0;  // live triangles
    std::vector<std::pair<float, int>> heap_;
    std::vector<SplitTriangle> output_;
    size_t mostVertices_ = 0, mostTriangles_ = 0;
};

// The work storage every terrain shares.
TerrainSplit& sharedSplit();

}  // namespace vexil::engine3d::terrain
