// The mipmap levels below a texture canvas: each level half the size of the one above (at least
// one pixel), down to 1 x 1, in the canvas's pixel format.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/Canvas.h"

namespace vexil::graphics::texture {

struct MipLevel {
    int width = 0, height = 0;
    int pitch = 0;  // bytes per row
    std::vector<uint8_t> pixels;
    const uint8_t* address(int x, int y, int bytesPerPixel) const {
        return pixels.data() + size_t(y) * size_t(pitch) + size_t(x) * size_t(bytesPerPixel);
    }
};

class MipChain {
public:
    // Rebuilds every level from `canvas` (level 0): each pixel is the per-channel truncated
    // average of the 2 x 2 block above it (of 2 pixels where the level above is one pixel wide
    // or high), read and written through the canvas's pixel format.
    void build(const Canvas& canvas);
    // Rebuilds when the canvas changed since the last build; true when it did.
    bool makeCurrent(const Canvas& canvas);

    // Levels 1 .. n (level 0 is the canvas itself).
    const std::vector<MipLevel>& levels() const { return levels_; }
    bool built() const { return built_; }

private:
    std::vector<MipLevel> levels_;
    uint32_t builtAt_ = 0;
    bool built_ = false;
};

}  // namespace vexil::graphics::texture
