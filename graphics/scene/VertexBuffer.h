// Vertex buffers of the scene: 44-byte vertices (position, normal, ARGB colour, two texture
// coordinate pairs) and 16-bit triangle indices, with a version that counts every fill so a
// renderer uploads them only after a change, and the first vertex and index changed since the
// renderer last took them, so it can upload just the tail that moved.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <vector>

#include "graphics/texture/TextureFrame.h"

namespace vexil::graphics::scene {

struct Vertex {
    float x = 0, y = 0, z = 0;
    float nx = 0, ny = 0, nz = 0;
    uint32_t color = 0xFFFFFFFF;  // ARGB
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};
static_assert(sizeof(Vertex) == 44);

class VertexBuffer {
public:
    explicit VertexBuffer(size_t vertexCount) : vertices_(vertexCount) {}

    size_t vertexCount() const { return vertices_.size(); }
    size_t triangleCount() const { return indices_.size() / 3; }

    // Filling: the owner writes the vertices (and indices) and then marks the change.
    std::span<Vertex> vertices() { return vertices_; }
    std::span<const Vertex> vertices() const { return vertices_; }
    std::vector<uint16_t>& indices() { return indices_; }
    const std::vector<uint16_t>& indices() const { return indices_; }
    // Vertices from `firstVertex` on and indices from `firstIndex` on are new.
    void changed(size_t firstVertex = 0, size_t firstIndex = 0) {
        ++version_;
        firstDirtyVertex_ = std::min(firstDirtyVertex_, firstVertex);
        firstDirtyIndex_ = std::min(firstDirtyIndex_, firstIndex);
    }
    uint64_t version() const { return version_; }
    size_t firstDirtyVertex() const { return firstDirtyVertex_; }
    size_t firstDirtyIndex() const { return firstDirtyIndex_; }
    // The renderer holds every vertex and index as they are now.
    void uploaded() { firstDirtyVertex_ = firstDirtyIndex_ = kClean; }

    texture::RendererCopy* rendererCopy() const { return rendererCopy_.get(); }
    void setRendererCopy(std::unique_ptr<texture::RendererCopy> copy) { rendererCopy_ = std::move(copy); }

private:
    std::vector<Vertex> vertices_;
    std::vector<uint16_t> indices_;
    static constexpr size_t kClean = std::numeric_limits<size_t>::max();
    uint64_t version_ = 1;
    size_t firstDirtyVertex_ = 0, firstDirtyIndex_ = 0;
    std::unique_ptr<texture::RendererCopy> rendererCopy_;
};

}  // namespace vexil::graphics::scene
