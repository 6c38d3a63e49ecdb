// What the 3D device allows for textures: the size rules a texture's canvas is adjusted to, and
// the table of pixel formats texture canvases are made in.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "graphics/PixelFormat.h"

namespace vexil::graphics::texture {

struct TextureSizeRules {
    bool powerOfTwo = true;
    bool square = false;
    int maxAspectRatio = 0;  // 0: any
    int minWidth = 1, minHeight = 1;
    int maxWidth = 4096, maxHeight = 4096;
};

// The size a texture of width x height gets: sides rounded up to powers of two, made square,
// the aspect ratio limited, then clamped to the minimum and maximum. Without rules (the
// device's capabilities could not be read) every texture is 256 x 256.
std::pair<int, int> textureSize(const std::optional<TextureSizeRules>& rules, int width, int height);

// The pixel formats of texture canvases: RGB, alpha-only, RGB+alpha and mask (one-bit alpha),
// each in a normal and a high-colour variant, chosen from the formats the device offers.
class TextureFormatTable {
public:
    // `offered` in the device's order; `display` is the display's own format, the fallback.
    TextureFormatTable(const std::vector<PixelFormat>& offered, const PixelFormat& display);

    // The format of a texture canvas made with `flags`: mask before colour (with alpha: RGB+alpha,
    // else RGB) before alpha-only, 0x200 for the high-colour variant; any other texture takes
    // the display's format.
    const PixelFormat& formatFor(int flags) const;

    enum Kind { kRgb, kAlpha, kRgbAlpha, kMask };
    const PixelFormat& entry(Kind kind, bool highColor) const { return entries_[highColor][kind]; }

private:
    PixelFormat display_;
    std::vector<PixelFormat> entries_[2];
};

// The formats a GL device takes as textures, as this runtime offers them.
std::vector<PixelFormat> glTextureFormats();

}  // namespace vexil::graphics::texture
