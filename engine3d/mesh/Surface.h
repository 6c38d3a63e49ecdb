// A surface: a vertex list and a triangle list painted with one brush, owned by a mesh body.
// Every edit goes through here so that the body's versions and the surface's dirty marks (from
// which the next upload rewrites its hardware buffer) follow it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine3d/mesh/Vertex.h"
#include "graphics/scene/VertexBuffer.h"
#include "graphics/texture/Brush.h"

namespace vexil::engine3d {

class MeshBody;

class Surface {
public:
    Surface(MeshBody& body, graphics::texture::Brush brush);
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    MeshBody& body() const { return *body_; }

    // The brush is a copy of what it was painted with; painting counts as a brush change.
    graphics::texture::Brush& brush() { return brush_; }
    void paint(const graphics::texture::Brush& brush);

    std::span<const Vertex> vertices() const { return vertices_; }
    std::span<const Triangle> triangles() const { return triangles_; }
    size_t vertexCount() const { return vertices_.size(); }
    size_t triangleCount() const { return triangles_.size(); }
    bool hasVertex(int64_t index) const { return index >= 0 && uint64_t(index) < vertices_.size(); }
    bool hasTriangle(int64_t index) const { return index >= 0 && uint64_t(index) < triangles_.size(); }
    // A triangle whose corners all name vertices of the list (clearing only the vertices, or
    // adding triangles before their vertices, leaves others).
    bool isComplete(const Triangle& t) const {
        return t.v[0] < vertices_.size() && t.v[1] < vertices_.size() && t.v[2] < vertices_.size();
    }

    void reserve(size_t vertices, size_t triangles);
    // Appends and gives the new index.
    size_t addVertex(const Vertex& vertex);
    size_t addTriangle(const Triangle& triangle);
    // Indices must be in range (hasVertex / hasTriangle).
    void setPosition(size_t index, const Vector& position);
    void setNormal(size_t index, const Vector& normal);
    void setColor(size_t index, float red, float green, float blue);
    void setTexCoords(size_t index, int set, float u, float v);
    void setTriangle(size_t index, const Triangle& triangle);
    void clear(bool vertices, bool triangles);

    // Whole-list edits for the mesh operations: `positions` says whether positions may change.
    std::span<Vertex> editVertices(bool positions);
    std::span<Triangle> editTriangles();

    // The lowest vertex and triangle changed since the last upload (at most the counts).
    size_t firstDirtyVertex() const { return firstDirtyVertex_; }
    size_t firstDirtyTriangle() const { return firstDirtyTriangle_; }

    // The hardware buffer and the counts it was last filled for (see SurfaceUpload).
    struct Hardware {
        std::unique_ptr<graphics::scene::VertexBuffer> buffer;
        size_t vertexCapacity = 0, triangleCapacity = 0;
        size_t vertexCount = 0, triangleCount = 0;
    };
    Hardware& hardware() { return hardware_; }
    void markUploaded() {
        firstDirtyVertex_ = vertices_.size();
        firstDirtyTriangle_ = triangles_.size();
    }

    // The program's handle, 0 until the surface is first handed to the program.
    uint32_t handle() const { return handle_; }
    void setHandle(uint32_t handle) { handle_ = handle; }

private:
    void vertexDirty(size_t index) { firstDirtyVertex_ = std::min(firstDirtyVertex_, index); }
    void triangleDirty(size_t index) { firstDirtyTriangle_ = std::min(firstDirtyTriangle_, index); }
    void geometryChanged();

    MeshBody* body_;
    graphics::texture::Brush brush_;
    std::vector<Vertex> vertices_;
    std::vector<Triangle> triangles_;
    size_t firstDirtyVertex_ = 0, firstDirtyTriangle_ = 0;
    Hardware hardware_;
    uint32_t handle_ = 0;
};

}  // namespace vexil::engine3d
