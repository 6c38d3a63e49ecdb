/*
 * Turns a requested texture size and flags into what the device can take. textureSize() applies
 * the size rules in a fixed order. TextureFormatTable searches the offered formats once, in its
 * constructor, and formatFor() afterwards only picks from the stored results. The searches rank
 * formats by the channel bits that matter for each kind, then by the smaller total depth.
 */
#include "graphics/texture/TextureDevice.h"

#include <algorithm>
#include <bit>

#include "graphics/Canvas.h"

namespace vexil::graphics::texture {
namespace {

// A side that is already a power of two stays as it is, and 300 becomes 512. The cap at 2^30 keeps
// the result within a positive int.
int roundUpToPowerOfTwo(int side) {
    return side <= 1 ? 1 : int(std::min<unsigned>(std::bit_ceil(unsigned(side)), 1u << 30));
}

struct Description {
    int total = 0, alpha = 0, color = 0;
};

Description describe(const PixelFormat& format) {
    return {format.depth(), format.alpha().width, format.red().width + format.green().width + format.blue().width};
}

// Picks among `offered` the best format by `better`, considering those that `qualifies`.
template <class Qualifies, class Better>
const PixelFormat* best(const std::vector<PixelFormat>& offered, Qualifies qualifies, Better better) {
    const PixelFormat* chosen = nullptr;
    for (const PixelFormat& format : offered) {
        if (!qualifies(describe(format))) continue;
        // The comparison is strict, so of equally good formats the one offered first wins. The
        // result points into `offered` and is valid only as long as that vector.
        if (!chosen || better(describe(format), describe(*chosen))) chosen = &format;
    }
    return chosen;
}

const PixelFormat* search(const std::vector<PixelFormat>& offered, TextureFormatTable::Kind kind, int limit) {
    // More of the wanted bits wins; on a tie the format with fewer bits in total does, which saves
    // memory.
    auto most = [](int a, int b, const Description& x, const Description& y) {
        return a != b ? a > b : x.total < y.total;
    };
    switch (kind) {
        case TextureFormatTable::kRgb:
            return best(
                offered, [&](const Description& d) { return d.color > 0 && d.total <= limit; },
                [&](const Description& x, const Description& y) { return most(x.color, y.color, x, y); });
        case TextureFormatTable::kAlpha:
            // Colour bits don't count against a format here, except through the total depth that
            // breaks ties.
            return best(
                offered, [&](const Description& d) { return d.alpha > 0 && d.total <= limit; },
                [&](const Description& x, const Description& y) { return most(x.alpha, y.alpha, x, y); });
        case TextureFormatTable::kRgbAlpha: {
            // A 16-bit format with 8 alpha bits only when nothing else qualifies.
            auto both = [&](const Description& d) { return d.alpha > 0 && d.color > 0 && d.total <= limit; };
            auto better = [&](const Description& x, const Description& y) { return most(x.alpha, y.alpha, x, y); };
            // Ranking by alpha alone would put 8 alpha bits in 16 ahead of a 4-4-4-4 layout,
            // though it leaves at most 8 bits for colour. The first search therefore excludes it.
            auto poor = [](const Description& d) { return d.total == 16 && d.alpha == 8; };
            const PixelFormat* found = best(
                offered, [&](const Description& d) { return both(d) && !poor(d); }, better);
            return found ? found : best(offered, both, better);
        }
        // One alpha bit is enough for a mask, so colour decides and `limit` is not applied:
        // 1-5-5-5 beats 4-4-4-4 with 15 colour bits against 12.
        case TextureFormatTable::kMask:
            return best(
                offered, [](const Description& d) { return d.alpha > 0 && d.color > 0; },
                [&](const Description& x, const Description& y) { return most(x.color, y.color, x, y); });
    }
    return nullptr;
}

}  // namespace

std::pair<int, int> textureSize(const std::optional<TextureSizeRules>& rules, int width, int height) {
    if (!rules) return {256, 256};
    // Sides beyond the largest texture are clamped before rounding, so no value overflows.
    width = std::clamp(width, 1, Canvas::kMaxSide);
    height = std::clamp(height, 1, Canvas::kMaxSide);
    if (rules->powerOfTwo) {
        width = roundUpToPowerOfTwo(width);
        height = roundUpToPowerOfTwo(height);
    }
    // Squaring follows the rounding, so the larger side is already a power of two when both take
    // it.
    if (rules->square) width = height = std::max(width, height);
    // Only the shorter side grows. With a ratio of 8, 300 x 20 has become 512 x 32; 512 / 8 = 64
    // exceeds 32, so the result is 512 x 64.
    if (rules->maxAspectRatio > 0) {
        if (width / rules->maxAspectRatio > height) height = width / rules->maxAspectRatio;
        if (height / rules->maxAspectRatio > width) width = height / rules->maxAspectRatio;
    }
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires.
    return {std::clamp(width, rules->minWidth, std::max(rules->minWidth, rules->maxWidth)),
            std::clamp(height, rules->minHeight, std::max(rules->minHeight, rules->maxHeight))};
}

TextureFormatTable::TextureFormatTable(const std::vector<PixelFormat>& offered, const PixelFormat& display)
    : display_(display) {
    for (int kind = kRgb; kind <= kMask; ++kind) {
        // Normal variant: the first limit from the display's depth up to 32 that finds a format.
        const PixelFormat* normal = nullptr;
        // A 16-bit display tries limits 16, 24 and 32, so a deeper format is taken only when none
        // fits the display's own depth.
        for (int limit = display.depth(); !normal && limit <= 32; limit += 8)
            normal = search(offered, Kind(kind), limit);
        const PixelFormat* high = search(offered, Kind(kind), 32);
        // Formats are copied, so `offered` may go away after construction. Both vectors are filled
        // in the order of Kind, which entry() relies on for its index.
        entries_[0].push_back(normal ? *normal : display);
        entries_[1].push_back(high ? *high : display);
    }
}

const PixelFormat& TextureFormatTable::formatFor(int flags) const {
    using namespace canvas_flags;
    const bool high = (flags & kHighColorTexture) != 0;
    // Masked textures normally carry the colour and alpha flags too, so testing those first would
    // send them to the RGB+alpha entry.
    if (flags & kTextureMask) return entry(kMask, high);
    if (flags & kTextureColor) return entry(flags & kTextureAlpha ? kRgbAlpha : kRgb, high);
    if (flags & kTextureAlpha) return entry(kAlpha, high);
    return display_;
}

std::vector<PixelFormat> glTextureFormats() {
    // The order matters: it settles ties between formats that rank equally in the table's
    // searches.
    return {PixelFormat::xrgb8888(), PixelFormat::argb8888(), PixelFormat::rgb888(),  PixelFormat::rgb565(),
            PixelFormat::xrgb1555(), PixelFormat::argb1555(), PixelFormat::argb4444()};
}

}  // namespace vexil::graphics::texture
