// Image files to texture canvases: the alpha rules of the texture flags, the device's size
// rules, nearest-pixel stretching, and strips cut into frames.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "graphics/Canvas.h"
#include "graphics/ImageFile.h"
#include "graphics/texture/TextureDevice.h"

namespace vexil::graphics::texture {

struct TextureDevice {
    std::optional<TextureSizeRules> sizeRules;  // none: the capabilities could not be read
    TextureFormatTable formats;
};

// Alpha from the flags: alpha and masked: opaque where RGB is not black, else clear; alpha
// alone, when the image has no alpha of its own: alpha = (red + green + blue) / 3, and RGB white
// unless colour is set; no alpha flag: every pixel opaque.
void applyAlphaRules(ArgbImage& image, int flags);

// A black texture canvas of width x height after the device's size rules, in the format the
// flags choose. Null when it can't be made.
std::unique_ptr<Canvas> createTextureCanvas(const TextureDevice& device, int width, int height, int flags);

// The image (alpha rules already applied) in a texture canvas sized by the device's rules,
// stretched to the nearest pixel (source x = x * source width / width).
std::unique_ptr<Canvas> textureCanvasOf(const TextureDevice& device, const ArgbImage& image, int flags);

// The frames of a strip: `count` cells of width x height from cell `first` on, left to right
// and top to bottom, each stretched into a texture canvas. Nothing when the strip holds fewer
// than first + count cells or a canvas can't be made.
std::vector<std::unique_ptr<Canvas>> cutStrip(const TextureDevice& device, const ArgbImage& strip, int flags, int width,
                                              int height, int first, int count);

}  // namespace vexil::graphics::texture
