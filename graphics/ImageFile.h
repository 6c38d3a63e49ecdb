// Decoding image files (BMP, PNG, JPEG, TGA and the other formats FreeImage reads) into
// canvases. The only place that sees FreeImage.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "graphics/Canvas.h"

namespace vexil::graphics {

// Images larger than this many pixels are refused before any pixels are decoded.
inline constexpr int64_t kMaxImagePixels = int64_t(64) << 20;

// A decoded image: ARGB pixels, rows top-down, and whether the file carried alpha of its own
// (32 bits per pixel, or marked transparent).
struct ArgbImage {
    int width = 0, height = 0;
    bool ownAlpha = false;
    std::vector<uint32_t> pixels;
};

// Decodes an image held in memory: the type comes from the content, else from the extension of
// `name`; any depth is converted to 32-bit ARGB. Nothing when the data is not a readable image,
// a side is outside 1 .. Canvas::kMaxSide or the image has more than kMaxImagePixels.
std::optional<ArgbImage> decodeArgbImage(std::span<const uint8_t> bytes, const std::string& name);
// Reads and decodes the file at `path` (a resolved host path); nothing as above or when the
// file cannot be read.
std::optional<ArgbImage> loadArgbImage(const std::string& path);

// Decodes an image held in memory into a new canvas of `format` and `flags`: the type comes
// from the content, else from the extension of `name`; any depth is converted to 32-bit ARGB,
// rows top-down. Null when the data is not a readable image, a side is outside
// 1 .. Canvas::kMaxSide, the image has more than kMaxImagePixels or memory runs out.
std::unique_ptr<Canvas> decodeImage(std::span<const uint8_t> bytes, const std::string& name, const PixelFormat& format,
                                    int flags);

// Reads and decodes the file at `path` (a resolved host path). Null as above or when the
// file cannot be read.
std::unique_ptr<Canvas> loadImageFile(const std::string& path, const PixelFormat& format, int flags);

}  // namespace vexil::graphics
