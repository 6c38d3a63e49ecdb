/*
 * Allocates one vertex store and one index store and books ranges of them for meshes. The
 * constructor gives both stores their full size without data and records the vertex layout in the
 * vertex array, so the places taken later share it. take and giveBack touch only the two free
 * lists, never GL.
 */
#include "graphics/gl/scene/BufferArena.h"

#include <algorithm>
#include <cstdint>

#include "graphics/gl/Gl.h"
#include "graphics/scene/VertexBuffer.h"

namespace vexil::graphics::scene {
namespace {

// Attribute locations the generated shaders declare.
constexpr GLuint kPosition = 0, kNormal = 1, kColor = 2, kTex0 = 3, kTex1 = 4;

}  // namespace

// The offsets add up the field sizes: 12 bytes of position, 12 of normal, 4 of packed colour and 8
// for each texture coordinate pair give 0, 12, 24, 28 and 36. GlRenderer::prepareBuffer spells out
// the same layout, so the two must change together.
void describeVertices() {
    constexpr GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(kColor);
    glVertexAttribPointer(kColor, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(24));
    glEnableVertexAttribArray(kTex0);
    glVertexAttribPointer(kTex0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(28));
    glEnableVertexAttribArray(kTex1);
    glVertexAttribPointer(kTex1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(36));
}

BufferArena::BufferArena() {
    glBindVertexArray(vertexArray_.name());
    glBindBuffer(GL_ARRAY_BUFFER, vertices_.name());
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(kVertices * sizeof(Vertex)), nullptr, GL_STATIC_DRAW);
    // The vertex array records this binding, so it has to be bound already.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_.name());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(kIndices * sizeof(uint16_t)), nullptr, GL_STATIC_DRAW);
    describeVertices();
}

std::optional<BufferArena::Place> BufferArena::take(size_t vertexCount, size_t indexCount) {
    // A range of at least one unit each, so every mesh has a place of its own.
    const size_t vertices = std::max<size_t>(vertexCount, 1), indices = std::max<size_t>(indexCount, 1);
    const std::optional<size_t> firstVertex = freeVertices_.take(vertices);
    if (!firstVertex) return std::nullopt;
    const std::optional<size_t> firstIndex = freeIndices_.take(indices);
    if (!firstIndex) {
        // Without this the vertices would stay taken with no place to give them back.
        freeVertices_.giveBack(*firstVertex, vertices);
        return std::nullopt;
    }
    return Place{*firstVertex, *firstIndex, vertices, indices};
}

void BufferArena::giveBack(const Place& place) {
    freeVertices_.giveBack(place.firstVertex, place.vertexCount);
    freeIndices_.giveBack(place.firstIndex, place.indexCount);
}

bool BufferArena::empty() const {
    return freeVertices_.freeUnits() == kVertices && freeIndices_.freeUnits() == kIndices;
}

}  // namespace vexil::graphics::scene
