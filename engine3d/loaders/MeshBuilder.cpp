/*
 * Collects vertices and triangles in the builder on top of the stack, grouping the triangles by
 * brush as they arrive. endMesh then takes that builder off and renumbers each group's vertices
 * for its surface. Apart from beginMesh and depth, the calls need a builder that has been begun
 * and not ended.
 */
#include "engine3d/loaders/MeshBuilder.h"

namespace vexil::engine3d::loaders {

using graphics::texture::Brush;

bool MeshBuilder::BrushOrder::operator()(const Brush& a, const Brush& b) const {
    return graphics::texture::ordersBefore(const_cast<Brush&>(a), const_cast<Brush&>(b));
}

void MeshBuilder::beginMesh() { stack_.emplace_back(); }

void MeshBuilder::addVertex(const Vertex& vertex) { stack_.back().vertices.push_back(vertex); }

size_t MeshBuilder::vertexCount() const { return stack_.back().vertices.size(); }

Vertex& MeshBuilder::vertexAt(size_t index) { return stack_.back().vertices[index]; }

void MeshBuilder::addTriangle(uint32_t a, uint32_t b, uint32_t c, const Brush& brush) {
    Builder& builder = stack_.back();
    // Runs of triangles with one brush skip the map search. The pointer stays good as other
    // brushes are added, since map nodes don't move on insertion.
    if (!builder.lastList || !brush.sharesRecordWith(builder.lastBrush)) {
        builder.lastList = &builder.triangles[brush];
        builder.lastBrush = brush;
    }
    builder.lastList->push_back({a, b, c});
}

bool MeshBuilder::endMesh(MeshBody& mesh) {
    // Taken off the stack before any work, so the builder below is current again even when false
    // is returned.
    Builder builder = std::move(stack_.back());
    stack_.pop_back();
    constexpr uint32_t kUnused = UINT32_MAX;
    const std::vector<Vertex>& vertices = builder.vertices;
    // Builder vertex -> surface vertex, for the brush at hand; `used` lists what to reset.
    std::vector<uint32_t> map(vertices.size(), kUnused);
    std::vector<uint32_t> used;
    for (auto& [brush, triangles] : builder.triangles) {
        Brush key = brush;
        Surface* surface = mesh.findSurface(key);
        if (!surface) surface = &mesh.createSurface(brush);
        // Numbering continues after the vertices a joined surface already has: if it holds 10, a
        // first triangle (5, 7, 9) becomes (10, 11, 12).
        size_t next = surface->vertexCount();
        for (const auto& triangle : triangles) {
            // The whole triangle is tested before any corner is numbered, so a dropped one adds no
            // vertices.
            if (triangle[0] >= vertices.size() || triangle[1] >= vertices.size() || triangle[2] >= vertices.size())
                continue;
            for (uint32_t index : triangle) {
                if (map[index] != kUnused) continue;
                // Tested before the number is given out, because the indices are narrowed to 16
                // bits below.
                if (int64_t(next) > kMaxVertexIndex) return false;
                map[index] = uint32_t(next++);
                used.push_back(index);
            }
        }
        surface->reserve(next, surface->triangleCount() + triangles.size());
        for (uint32_t index : used) surface->addVertex(vertices[index]);
        for (const auto& triangle : triangles) {
            // Must match the test in the first pass, since the corners of a dropped triangle may
            // have no number in the map.
            if (triangle[0] >= vertices.size() || triangle[1] >= vertices.size() || triangle[2] >= vertices.size())
                continue;
            surface->addTriangle(
                Triangle{{uint16_t(map[triangle[0]]), uint16_t(map[triangle[1]]), uint16_t(map[triangle[2]])}});
        }
        // Clears only the entries this brush touched, so many small brushes don't each pay for the
        // full vertex list.
        for (uint32_t index : used) map[index] = kUnused;
        used.clear();
    }
    return true;
}

}  // namespace vexil::engine3d::loaders
