// The affine transform of image frames: a 2 x 2 matrix applied about the frame's handle,
// resampled by nearest pixel or bilinearly, in single precision.
#pragma once

#include <optional>

#include "graphics/Canvas.h"

namespace vexil::graphics {

// Maps a point (x, y) relative to the handle to (a x + c y, b x + d y).
struct Matrix2 {
    float a = 1, b = 0, c = 0, d = 1;
};

// Where a transformed frame lands: its size and the handle that keeps the old handle's image
// point (the corners rounded outward).
struct TransformedBounds {
    int width = 0, height = 0;
    Point handle;
};

// The bounds of a width x height frame with `handle` under `m`; none when the result would
// not be a canvas (a side below 1 or past Canvas::kMaxSide, a singular or non-finite matrix).
std::optional<TransformedBounds> transformedBounds(int width, int height, Point handle, const Matrix2& m);

// Fills `target`, of the size and handle transformedBounds gave for `source`, with `source`
// transformed by `m`: each target pixel centre goes back through the inverse matrix; the
// source is read with clipped reads, so points outside give its mask colour. With `filter`
// the four nearest source pixels are blended (the result's alpha is 0).
void resampleFrame(Canvas& source, Canvas& target, const Matrix2& m, bool filter);

}  // namespace vexil::graphics
