/*
 * Edits a surface's vertex and triangle lists and records what each edit makes stale. Changes to
 * positions or lists raise the body's geometry version, and painting raises its brush version.
 * Edits in place also lower a dirty mark, the index from which the next upload rewrites the
 * buffer.
 */
#include "engine3d/mesh/Surface.h"

#include <algorithm>

#include "engine3d/mesh/MeshBody.h"
#include "engine3d/mesh/SurfaceHandles.h"

namespace vexil::engine3d {

Surface::Surface(MeshBody& body, graphics::texture::Brush brush) : body_(&body), brush_(std::move(brush)) {}

Surface::~Surface() {
    // Handle 0 means none was given out; any other must leave the table, or it would keep a
    // pointer to a destroyed surface.
    if (handle_) forgetSurfaceHandle(handle_);
}

void Surface::paint(const graphics::texture::Brush& brush) {
    brush_ = brush;
    body_->brushChanged();
}

void Surface::geometryChanged() { body_->geometryChanged(); }

void Surface::reserve(size_t vertices, size_t triangles) {
    // At least doubling, so that many small additions (a mesh added piece by piece) stay linear.
    if (vertices > vertices_.capacity()) vertices_.reserve(std::max(vertices, 2 * vertices_.capacity()));
    if (triangles > triangles_.capacity()) triangles_.reserve(std::max(triangles, 2 * triangles_.capacity()));
}

size_t Surface::addVertex(const Vertex& vertex) {
    // The dirty mark never exceeds the old count, so it already covers the new index: after
    // uploading 10 vertices it is 10, the index added here.
    vertices_.push_back(vertex);
    geometryChanged();
    return vertices_.size() - 1;
}

size_t Surface::addTriangle(const Triangle& triangle) {
    triangles_.push_back(triangle);
    geometryChanged();
    return triangles_.size() - 1;
}

void Surface::setPosition(size_t index, const Vector& position) {
    vertices_[index].position = position;
    vertexDirty(index);
    geometryChanged();
}

void Surface::setNormal(size_t index, const Vector& normal) {
    vertices_[index].normal = normal;
    // Bounds and collision tree don't depend on normals, so the geometry version stays.
    vertexDirty(index);
}

void Surface::setColor(size_t index, float red, float green, float blue) {
    Vertex& v = vertices_[index];
    v.red = red;
    v.green = green;
    v.blue = blue;
    vertexDirty(index);
}

void Surface::setTexCoords(size_t index, int set, float u, float v) {
    vertices_[index].coords[set] = {u, v};
    vertexDirty(index);
}

void Surface::setTriangle(size_t index, const Triangle& triangle) {
    triangles_[index] = triangle;
    triangleDirty(index);
    geometryChanged();
}

void Surface::clear(bool vertices, bool triangles) {
    // What is added next lands below the old marks, so they come down with the lists.
    if (vertices) {
        vertices_.clear();
        firstDirtyVertex_ = 0;
    }
    if (triangles) {
        triangles_.clear();
        firstDirtyTriangle_ = 0;
    }
    geometryChanged();
}

// The caller may write anywhere in the span, so the whole list becomes dirty. Passing false while
// moving vertices would leave the body's caches stale.
std::span<Vertex> Surface::editVertices(bool positions) {
    firstDirtyVertex_ = 0;
    if (positions) geometryChanged();
    return vertices_;
}

std::span<Triangle> Surface::editTriangles() {
    firstDirtyTriangle_ = 0;
    geometryChanged();
    return triangles_;
}

}  // namespace vexil::engine3d
