// A large vertex buffer and index buffer that many small vertex buffers of the scene share,
// each holding a range of both, with the vertex array that draws from them. A few arenas
// stand for thousands of small meshes, so the GL keeps a few buffers' and vertex arrays'
// state rather than thousands. Draws reach a mesh's vertices through the base vertex and its
// indices through the index offset; its 16-bit indices stay its own.
#pragma once

#include <cstddef>
#include <optional>

#include "graphics/gl/Objects.h"
#include "graphics/gl/scene/FreeRanges.h"

namespace vexil::graphics::scene {

// Describes the scene's vertex layout to the bound vertex array, reading the buffer bound to
// GL_ARRAY_BUFFER.
void describeVertices();

class BufferArena {
public:
    // Vertices and indices each arena holds, and the most one mesh may take of them.
    static constexpr size_t kVertices = 65536, kIndices = 196608;
    static constexpr size_t kLargestVertices = kVertices / 16, kLargestIndices = kIndices / 16;
    static bool fits(size_t vertexCount, size_t indexCount) {
        return vertexCount <= kLargestVertices && indexCount <= kLargestIndices;
    }

    struct Place {
        size_t firstVertex = 0, firstIndex = 0;
        size_t vertexCount = 0, indexCount = 0;
    };

    // Made in the current context with storage for kVertices and kIndices.
    BufferArena();
    // Room for the counts (at least one of each), or nothing when the arena lacks it.
    std::optional<Place> take(size_t vertexCount, size_t indexCount);
    void giveBack(const Place& place);
    bool empty() const;

    // The vertex array over both buffers (its element array buffer is the index buffer).
    GLuint vertexArray() const { return vertexArray_.name(); }
    GLuint vertexBuffer() const { return vertices_.name(); }

private:
    gl::VertexArray vertexArray_ = gl::VertexArray::make();
    gl::Buffer vertices_ = gl::Buffer::make();
    gl::Buffer indices_ = gl::Buffer::make();
    FreeRanges freeVertices_{kVertices}, freeIndices_{kIndices};
};

}  // namespace vexil::graphics::scene
