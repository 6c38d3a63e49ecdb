// A model's queue of surface batches for one view: filled by its render step, drawn and emptied
// by the render pass. Entries come in blocks of 256 from one pool that keeps every block it
// made, so a frame after the first allocates nothing.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "graphics/scene/VertexBuffer.h"
#include "graphics/texture/Brush.h"

namespace vexil::engine3d {

struct RenderBatch {
    graphics::scene::VertexBuffer* buffer = nullptr;
    int firstVertex = 0, vertexCount = 0, firstTriangle = 0, triangleCount = 0;
    graphics::texture::Brush* brush = nullptr;  // lives until the batch is drawn
};

class RenderQueue {
public:
    static constexpr size_t kBlockSize = 256;

    RenderQueue() = default;
    ~RenderQueue() { clear(); }
    RenderQueue(const RenderQueue&) = delete;
    RenderQueue& operator=(const RenderQueue&) = delete;

    bool empty() const { return count_ == 0; }
    size_t size() const { return count_; }
    void push(const RenderBatch& batch);
    // Gives the blocks back to the pool.
    void clear();

    template <class F>
    void forEach(F&& f) const {
        size_t left = count_;
        for (const Block* block : blocks_) {
            const size_t n = left < kBlockSize ? left : kBlockSize;
            for (size_t i = 0; i < n; ++i) f(block->batches[i]);
            left -= n;
        }
    }

    // Blocks the pool has made so far (for tests of reuse).
    static size_t blocksMade();

private:
    struct Block {
        std::array<RenderBatch, kBlockSize> batches;
    };
    struct Pool;
    static Pool& pool();

    std::vector<Block*> blocks_;
    size_t count_ = 0;
};

}  // namespace vexil::engine3d
