/*
 * Hands out four-vertex slots from one shared buffer. acquire() replaces the buffer when the free
 * list runs dry and release() drops it with the last slot, so a pointer from buffer() or a span
 * from slotVertices() must not be kept across either call.
 */
#include "engine3d/kinds/SpriteBuffer.h"

#include <algorithm>

namespace vexil::engine3d {

using graphics::scene::Vertex;
using graphics::scene::VertexBuffer;

int SpriteBuffer::acquire() {
    if (free_.empty()) {
        // Pushed from high to low because slots are taken from the back: the first refill hands
        // out 0, 1, 2 and so on.
        for (int slot = made_ + kRefill - 1; slot >= made_; --slot) free_.push_back(slot);
        made_ += kRefill;
        auto grown = std::make_unique<VertexBuffer>(size_t(made_) * 4);
        if (buffer_) std::ranges::copy(buffer_->vertices(), grown->vertices().begin());
        std::vector<uint16_t>& indices = grown->indices();
        indices.reserve(size_t(made_) * 6);
        for (int slot = 0; slot < made_; ++slot) indices.insert(indices.end(), {0, 1, 2, 0, 2, 3});
        buffer_ = std::move(grown);
    }
    const int slot = free_.back();
    free_.pop_back();
    ++inUse_;
    return slot;
}

void SpriteBuffer::release(int slot) {
    free_.push_back(slot);
    if (--inUse_ > 0) return;
    // The old numbers must go with the buffer, since the next refill pushes from 0 again and would
    // duplicate them.
    free_.clear();
    made_ = 0;
    buffer_.reset();
}

std::span<Vertex, 4> SpriteBuffer::slotVertices(int slot) {
    return std::span<Vertex, 4>(buffer_->vertices().data() + size_t(slot) * 4, 4);
}

// Never destroyed, so a sprite freed while the process ends still finds it.
SpriteBuffer& spriteBuffer() {
    static SpriteBuffer& buffer = *new SpriteBuffer;
    return buffer;
}

}  // namespace vexil::engine3d
