// Turns a loader's loose vertices and brush-tagged triangles into surfaces. Builders stack, so
// a loader may start a mesh while building another. Each brush (by the brush order: brushes
// that draw alike are one) becomes one surface of the mesh, or joins the mesh's surface that
// draws alike; a surface gets copies of the vertices its triangles use, in order of first use.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "engine3d/mesh/MeshBody.h"

namespace vexil::engine3d::loaders {

class MeshBuilder {
public:
    // Starts a new, empty builder; the current one (if any) waits under it.
    void beginMesh();
    void addVertex(const Vertex& vertex);
    size_t vertexCount() const;
    // An appended vertex (loaders bind bones through it); the index must be below the count.
    Vertex& vertexAt(size_t index);
    void addTriangle(uint32_t a, uint32_t b, uint32_t c, const graphics::texture::Brush& brush);
    // Builds the surfaces into `mesh` and makes the builder under this one current again. False
    // when a surface would need more vertices than its indices address (the mesh then holds
    // part of the geometry). Triangles naming vertices that were never added are dropped.
    bool endMesh(MeshBody& mesh);
    // Builders begun and not ended.
    size_t depth() const { return stack_.size(); }

private:
    struct BrushOrder {
        // Comparing fetches the brushes' render states, which leaves them as they draw.
        bool operator()(const graphics::texture::Brush& a, const graphics::texture::Brush& b) const;
    };
    using Triangles = std::vector<std::array<uint32_t, 3>>;
    struct Builder {
        std::vector<Vertex> vertices;
        std::map<graphics::texture::Brush, Triangles, BrushOrder> triangles;
        // The list of the brush last used, found again without comparing render states.
        graphics::texture::Brush lastBrush;
        Triangles* lastList = nullptr;
    };

    std::vector<Builder> stack_;
};

}  // namespace vexil::engine3d::loaders
