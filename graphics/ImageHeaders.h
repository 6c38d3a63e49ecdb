// Checks of image file headers that FreeImage's readers trust: the sizes and depths they
// declare, read from the bytes before any reader allocates or decodes pixels.
#pragma once

#include <cstdint>
#include <span>

namespace vexil::graphics {

// Whether a decoded image of width x height fits the canvas and pixel limits.
bool acceptableImageSize(int64_t width, int64_t height);

// GIF: the first image's descriptor, past the screen descriptor, colour table and extensions:
// its size, which its LZW data must be able to fill.
bool gifHeaderAcceptable(std::span<const uint8_t> bytes);
// DDS: the size in the surface description.
bool ddsHeaderAcceptable(std::span<const uint8_t> bytes);
// Radiance HDR: the resolution line after the header, both sides positive.
bool hdrHeaderAcceptable(std::span<const uint8_t> bytes);
// ICO: the first icon, a PNG or a bitmap header with a depth FreeImage allocates as declared.
bool icoHeaderAcceptable(std::span<const uint8_t> bytes);
// JNG and MNG (PNG's chunk layout): every chunk up to MEND or the end lies within the data.
bool pngChunksWithinData(std::span<const uint8_t> bytes);
// Sun raster: a colour map only over a palette, and no longer than the data.
bool rasHeaderAcceptable(std::span<const uint8_t> bytes);
// SGI: the size in the header, and channels the data can hold.
bool sgiHeaderAcceptable(std::span<const uint8_t> bytes);
// WBMP: the size, whose rows the data must hold.
bool wbmpHeaderAcceptable(std::span<const uint8_t> bytes);
// XBM: the width and height defines before the bits array.
bool xbmHeaderAcceptable(std::span<const uint8_t> bytes);

}  // namespace vexil::graphics
