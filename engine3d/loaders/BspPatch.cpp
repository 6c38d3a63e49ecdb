/*
 * Refines a patch's control points into a denser grid of vertices and joins them with triangles.
 * The control points are first spread out over the full grid, leaving gaps that subdivision fills
 * in place. Rows of control points are done first; the column pass then uses their results as its
 * own control points.
 */
#include "engine3d/loaders/BspPatch.h"

namespace vexil::engine3d {

namespace {

template <size_t N>
std::array<float, N> average(const std::array<float, N>& a, const std::array<float, N>& b) {
    std::array<float, N> out;
    for (size_t i = 0; i < N; ++i) out[i] = (a[i] + b[i]) / 2;
    return out;
}

// Subdivides the span whose three points lie at grid[at], grid[at + half * step] and
// grid[at + 2 * half * step], writing every point between them.
void subdivide(std::vector<BspVertex>& grid, size_t at, size_t step, size_t half) {
    BspVertex& p0 = grid[at];
    BspVertex& p1 = grid[at + half * step];
    BspVertex& p2 = grid[at + 2 * half * step];
    // No gaps are left at this size, so the middle control point just moves onto the curve: values
    // 0, 4, 0 make it 2.
    if (half == 1) {
        p1 = bspMidpoint(bspMidpoint(p0, p1), bspMidpoint(p1, p2));
        return;
    }
    // Both midpoints need the old control point, so they are taken before p1 is overwritten. They
    // become the middle control points of the two halves: with half = 2 they go to steps 1 and 3.
    BspVertex left = bspMidpoint(p0, p1), right = bspMidpoint(p1, p2);
    p1 = bspMidpoint(left, right);
    grid[at + half / 2 * step] = left;
    grid[at + 3 * half / 2 * step] = right;
    subdivide(grid, at, step, half / 2);
    subdivide(grid, at + half * step, step, half / 2);
}

}  // namespace

BspVertex bspMidpoint(const BspVertex& a, const BspVertex& b) {
    BspVertex m;
    m.position = average(a.position, b.position);
    m.texCoord = average(a.texCoord, b.texCoord);
    m.lightmapCoord = average(a.lightmapCoord, b.lightmapCoord);
    m.normal = average(a.normal, b.normal);
    for (size_t i = 0; i < 4; ++i) m.colour[i] = uint8_t((a.colour[i] + b.colour[i] + 1) / 2);
    return m;
}

BspPatchGrid tessellatePatch(std::span<const BspVertex> controls, int width, int height, int level) {
    BspPatchGrid out;
    // Neighbouring spans share an end point, so n spans need 2n + 1 points; other sizes give an
    // empty grid.
    if (width < 3 || height < 3 || width % 2 == 0 || height % 2 == 0 || uint64_t(width) * height > controls.size())
        return out;
    // Grid steps between neighbouring control points: at level 1, 3 x 3 points become 5 x 5.
    const size_t f = size_t(1) << level;
    const size_t columns = size_t(width - 1) * f + 1, rows = size_t(height - 1) * f + 1;
    out.columns = int(columns);
    out.rows = int(rows);
    out.vertices.resize(columns * rows);
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) out.vertices[r * f * columns + c * f] = controls[size_t(r * width + c)];
    for (int r = 0; r < height; ++r)
        for (size_t c = 0; c + 1 < columns; c += 2 * f) subdivide(out.vertices, r * f * columns + c, 1, f);
    for (size_t c = 0; c < columns; ++c)
        for (size_t r = 0; r + 1 < rows; r += 2 * f) subdivide(out.vertices, r * columns + c, columns, f);
    out.triangles.reserve((columns - 1) * (rows - 1) * 2);
    for (size_t r = 0; r + 1 < rows; ++r) {
        for (size_t c = 0; c + 1 < columns; ++c) {
            uint32_t i = uint32_t(r * columns + c), cols = uint32_t(columns);
            // Both triangles share the diagonal from i + 1 to i + cols and wind the same way.
            out.triangles.push_back({i, i + cols, i + 1});
            out.triangles.push_back({i + cols + 1, i + 1, i + cols});
        }
    }
    return out;
}

}  // namespace vexil::engine3d
