/*
 * Builds the chain of halved images below a canvas. build() walks downwards: each pass sizes a
 * level, has reduce() fill it from an Upper view of the level above, then makes the new level the
 * next view. makeCurrent() skips that work while the canvas's change count equals the one stored
 * by the last build.
 */
#include "graphics/texture/MipChain.h"

#include <algorithm>

namespace vexil::graphics::texture {
namespace {

// Per-channel truncated average of `count` ARGB colours.
uint32_t average(const uint32_t* colours, int count) {
    uint32_t result = 0;
    // Each channel is summed apart, so no carry spills into its neighbour. Bytes 10, 11, 11 and 11
    // sum to 43 and give 10.
    for (int shift = 0; shift < 32; shift += 8) {
        uint32_t sum = 0;
        for (int i = 0; i < count; ++i) sum += (colours[i] >> shift) & 0xFF;
        result |= (sum / uint32_t(count)) << shift;
    }
    return result;
}

// Reads the level above through `format`: from the canvas or from a built level.
struct Upper {
    const uint8_t* base;
    int pitch, width, height;
    uint32_t read(const PixelFormat& format, int x, int y) const {
        return format.readPixel(base + size_t(y) * size_t(pitch) + size_t(x) * size_t(format.bytesPerPixel()));
    }
};

void reduce(const PixelFormat& format, const Upper& upper, MipLevel& lower) {
    const int bpp = format.bytesPerPixel();
    const bool wide = upper.width > 1, high = upper.height > 1;
    for (int y = 0; y < lower.height; ++y) {
        uint8_t* out = lower.pixels.data() + size_t(y) * size_t(lower.pitch);
        for (int x = 0; x < lower.width; ++x, out += bpp) {
            uint32_t block[4];
            int count = 0;
            // An upper side of 1 is not doubled and gives no second sample, which keeps the reads
            // inside the level. An odd side loses its last column or row: 5 wide makes 2 pixels,
            // from columns 0-1 and 2-3.
            const int ux = wide ? 2 * x : x, uy = high ? 2 * y : y;
            block[count++] = upper.read(format, ux, uy);
            if (wide) block[count++] = upper.read(format, ux + 1, uy);
            if (high) block[count++] = upper.read(format, ux, uy + 1);
            if (wide && high) block[count++] = upper.read(format, ux + 1, uy + 1);
            format.writePixel(out, average(block, count));
        }
    }
}

}  // namespace

void MipChain::build(const Canvas& canvas) {
    const PixelFormat& format = canvas.format();
    const int bpp = format.bytesPerPixel();
    int width = canvas.width(), height = canvas.height();
    size_t level = 0;
    Upper upper{canvas.pixels(), canvas.pitch(), width, height};
    while (width > 1 || height > 1) {
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
        // Levels of an earlier build are reused. Growing the vector can move the MipLevel objects
        // but not their pixel buffers, so the pointer held in `upper` stays valid.
        if (levels_.size() <= level) levels_.emplace_back();
        MipLevel& lower = levels_[level++];
        lower.width = width;
        lower.height = height;
        // Rows are padded to a multiple of 4 bytes: 3 pixels of 3 bytes take 9, so the pitch is
        // 12.
        lower.pitch = (width * bpp + 3) & ~3;
        // Four spare bytes, as canvases keep, for raw 4-byte reads of the last pixel.
        lower.pixels.assign(size_t(lower.pitch) * size_t(height) + 4, 0);
        reduce(format, upper, lower);
        upper = {lower.pixels.data(), lower.pitch, width, height};
    }
    // Drops levels left from a larger canvas; a 1 x 1 canvas ends with none.
    levels_.resize(level);
    builtAt_ = canvas.changeCount();
    built_ = true;
}

bool MipChain::makeCurrent(const Canvas& canvas) {
    if (built_ && builtAt_ == canvas.changeCount()) return false;
    build(canvas);
    return true;
}

}  // namespace vexil::graphics::texture
