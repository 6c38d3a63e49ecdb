// The one vertex buffer every sprite draws from: four vertices and two triangles per slot.
// Free slot numbers are refilled 256 at a time; each refill replaces the buffer by one sized for
// every slot handed out so far. When the last slot comes back the buffer goes and numbering
// starts again at 0. Slots draw with their first vertex as base, so every slot's triangles are
// (0, 1, 2) and (0, 2, 3) and the 16-bit indices never run out.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "graphics/scene/VertexBuffer.h"

namespace vexil::engine3d {

class SpriteBuffer {
public:
    static constexpr int kRefill = 256;

    int acquire();
    void release(int slot);

    // Null while no slot is taken.
    graphics::scene::VertexBuffer* buffer() const { return buffer_.get(); }
    std::span<graphics::scene::Vertex, 4> slotVertices(int slot);
    int slotsMade() const { return made_; }
    int slotsInUse() const { return inUse_; }

private:
    std::vector<int> free_;  // taken from the back
    int made_ = 0, inUse_ = 0;
    std::unique_ptr<graphics::scene::VertexBuffer> buffer_;
};

// The process's sprite buffer.
SpriteBuffer& spriteBuffer();

}  // namespace vexil::engine3d
