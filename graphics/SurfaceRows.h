// Row loops over raw surface memory: filling with one pixel value and copying rectangles.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vexil::graphics {

// Fills `height` rows of `width` pixels of `bytesPerPixel` bytes starting at `first`, rows
// `pitch` bytes apart, with the raw value `pixel`.
void fillRows(uint8_t* first, size_t pitch, int width, int height, int bytesPerPixel, uint32_t pixel);

// Copies `height` rows of `rowBytes` bytes; the areas may overlap (rows are taken in the order
// that reads each before it is overwritten).
void moveRows(uint8_t* target, size_t targetPitch, const uint8_t* source, size_t sourcePitch, size_t rowBytes,
              int height);

}  // namespace vexil::graphics
