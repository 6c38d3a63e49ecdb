/*
 * Copies a surface's vertex and triangle lists into its hardware buffer, converting each vertex to
 * the driver's layout with a packed colour. The surface's dirty marks and the counts kept in its
 * Hardware record decide how much is written. Both are brought up to date after the copy, so an
 * unchanged surface costs only a comparison on the next call.
 */
#include "engine3d/mesh/SurfaceUpload.h"

namespace vexil::engine3d {
namespace {

uint32_t channel(float value) {
    // The negated test also sends NaN to 0, which must not reach the cast below.
    if (!(value > 0)) return 0;
    if (value >= 1) return 255;
    return uint32_t(value * 255);
}

void write(graphics::scene::Vertex& to, const Vertex& from) {
    to.x = from.position.x;
    to.y = from.position.y;
    to.z = from.position.z;
    to.nx = from.normal.x;
    to.ny = from.normal.y;
    to.nz = from.normal.z;
    to.color = packedColor(from);
    to.u0 = from.coords[0].u;
    to.v0 = from.coords[0].v;
    to.u1 = from.coords[1].u;
    to.v1 = from.coords[1].v;
}

}  // namespace

uint32_t packedColor(const Vertex& vertex) {
    return 0xFF000000u | channel(vertex.red) << 16 | channel(vertex.green) << 8 | channel(vertex.blue);
}

graphics::scene::VertexBuffer& uploadSurface(Surface& surface) {
    Surface::Hardware& hardware = surface.hardware();
    const size_t vertexCount = surface.vertexCount(), triangleCount = surface.triangleCount();
    size_t firstVertex = surface.firstDirtyVertex(), firstTriangle = surface.firstDirtyTriangle();
    // An emptied list has count 0 and mark 0, which passes the mark test, so the counts of the
    // last fill are compared as well.
    if (hardware.buffer && vertexCount == hardware.vertexCount && triangleCount == hardware.triangleCount &&
        firstVertex >= vertexCount && firstTriangle >= triangleCount) {
        return *hardware.buffer;
    }
    if (!hardware.buffer || vertexCount > hardware.vertexCapacity || triangleCount > hardware.triangleCapacity) {
        // With room for 100 and 101 needed, the new buffer holds 101 + 50 = 151; a first buffer is
        // exact.
        hardware.vertexCapacity = vertexCount + (hardware.buffer ? hardware.vertexCapacity / 2 : 0);
        hardware.triangleCapacity = triangleCount + (hardware.buffer ? hardware.triangleCapacity / 2 : 0);
        hardware.buffer = std::make_unique<graphics::scene::VertexBuffer>(hardware.vertexCapacity);
        hardware.buffer->indices().resize(hardware.triangleCapacity * 3);
        // The new buffer has none of the old contents, so everything is written whatever the marks
        // say.
        firstVertex = firstTriangle = 0;
    }
    graphics::scene::VertexBuffer& buffer = *hardware.buffer;
    const auto vertices = surface.vertices();
    const auto out = buffer.vertices();
    for (size_t v = firstVertex; v < vertexCount; ++v) write(out[v], vertices[v]);
    const auto triangles = surface.triangles();
    std::vector<uint16_t>& indices = buffer.indices();
    for (size_t t = firstTriangle; t < triangleCount; ++t) {
        for (int corner = 0; corner < 3; ++corner) indices[3 * t + size_t(corner)] = triangles[t].v[corner];
    }
    buffer.changed(firstVertex, 3 * firstTriangle);
    hardware.vertexCount = vertexCount;
    hardware.triangleCount = triangleCount;
    surface.markUploaded();
    return buffer;
}

}  // namespace vexil::engine3d
