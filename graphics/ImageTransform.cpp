/*
 * Finds the size and handle of a transformed frame from its four corners, then fills it by walking
 * the target's pixels and reading the source through the inverse matrix. Going backwards gives
 * each target pixel one value, so enlarging leaves no holes. The bounds must be accepted first:
 * resampling divides by the determinant and takes its origin from the target's handle.
 */
#include "graphics/ImageTransform.h"

#include <algorithm>
#include <cmath>

namespace vexil::graphics {
namespace {

// floor(v) as a pixel coordinate; false when it is no int (then the pixel is outside anyway).
bool pixelCoordinate(float v, int& out) {
    const float f = std::floor(v);
    // Written as a negation so that NaN, which fails both comparisons, is refused too. The upper
    // limit is exclusive because 2147483648 is one past the largest int.
    if (!(f >= -2147483648.0f && f < 2147483648.0f)) return false;
    out = int(f);
    return true;
}

uint32_t readAt(Canvas& source, int x, int y) { return source.readPixel(x, y); }

uint32_t readNearest(Canvas& source, float sx, float sy) {
    int x, y;
    if (!pixelCoordinate(sx, x) || !pixelCoordinate(sy, y)) return source.maskColor();
    return readAt(source, x, y);
}

uint32_t readBilinear(Canvas& source, float sx, float sy) {
    // Pixel centres lie at half coordinates. With sx = 3.25, px is 2.75, so x0 = 2 and fx = 0.75:
    // column 3 gets three quarters of the weight.
    const float px = sx - 0.5f, py = sy - 0.5f;
    int x0, y0;
    // The neighbours at x0 + 1 and y0 + 1 must not overflow an int.
    if (!pixelCoordinate(px, x0) || !pixelCoordinate(py, y0) || x0 == INT32_MAX || y0 == INT32_MAX) {
        return source.maskColor() & 0xFFFFFF;
    }
    const float fx = px - std::floor(px), fy = py - std::floor(py);
    const uint32_t p00 = readAt(source, x0, y0), p10 = readAt(source, x0 + 1, y0);
    const uint32_t p01 = readAt(source, x0, y0 + 1), p11 = readAt(source, x0 + 1, y0 + 1);
    uint32_t result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        auto channel = [shift](uint32_t p) { return float((p >> shift) & 0xFF); };
        // The weights sum to 1, and the added 0.5 makes the cut to an integer round to nearest; a
        // full 255 becomes 255.5, which the clamp brings back.
        const float value = (1 - fx) * (1 - fy) * channel(p00) + fx * (1 - fy) * channel(p10) +
                            (1 - fx) * fy * channel(p01) + fx * fy * channel(p11) + 0.5f;
        result |= uint32_t(std::clamp(value, 0.0f, 255.0f)) << shift;
    }
    return result;
}

}  // namespace

std::optional<TransformedBounds> transformedBounds(int width, int height, Point handle, const Matrix2& m) {
    const float left = float(-handle.x), top = float(-handle.y);
    const float right = float(width - handle.x), bottom = float(height - handle.y);
    const float xs[4] = {left, right, right, left}, ys[4] = {top, top, bottom, bottom};
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (int i = 0; i < 4; ++i) {
        const float x = m.a * xs[i] + m.c * ys[i], y = m.b * xs[i] + m.d * ys[i];
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    const float determinant = m.a * m.d - m.c * m.b;
    // std::min and std::max keep their first argument when the second is NaN, so a NaN matrix
    // entry leaves infinite starting values in place and fails here.
    if (!std::isfinite(minX) || !std::isfinite(minY) || !std::isfinite(maxX) || !std::isfinite(maxY) ||
        determinant == 0 || !std::isfinite(determinant)) {
        return std::nullopt;
    }
    // Within the canvas limit every value below fits an int.
    const double newWidth = double(std::ceil(maxX)) - double(std::floor(minX));
    const double newHeight = double(std::ceil(maxY)) - double(std::floor(minY));
    if (newWidth < 1 || newHeight < 1 || newWidth > Canvas::kMaxSide || newHeight > Canvas::kMaxSide) {
        return std::nullopt;
    }
    // A small result can still lie far from its handle; this keeps the conversions to int in
    // range.
    if (std::fabs(std::floor(minX)) > 1e9f || std::fabs(std::floor(minY)) > 1e9f) return std::nullopt;
    // A 10 x 20 frame with handle 0, 0 under {0, 1, -1, 0} spans x from -20 to 0 and y from 0 to
    // 10: the result is 20 x 10 with handle 20, 0.
    return TransformedBounds{int(newWidth), int(newHeight), {-int(std::floor(minX)), -int(std::floor(minY))}};
}

void resampleFrame(Canvas& source, Canvas& target, const Matrix2& m, bool filter) {
    const float determinant = m.a * m.d - m.c * m.b;
    const float ia = m.d / determinant, ib = -m.b / determinant, ic = -m.c / determinant, id = m.a / determinant;
    const float minX = float(-target.handle().x), minY = float(-target.handle().y);
    const float hx = float(source.handle().x), hy = float(source.handle().y);
    source.lock();
    target.lock();
    for (int j = 0; j < target.height(); ++j) {
        const float y = minY + float(j) + 0.5f;
        for (int i = 0; i < target.width(); ++i) {
            const float x = minX + float(i) + 0.5f;
            // The source handle is added back because the matrix works relative to it. At scale 2
            // with both handles 0, target column 3 has its centre at 3.5 and reads 1.75, which is
            // source column 1 when unfiltered.
            const float sx = ia * x + ic * y + hx, sy = ib * x + id * y + hy;
            target.writePixel(i, j, filter ? readBilinear(source, sx, sy) : readNearest(source, sx, sy));
        }
    }
    target.unlock();
    source.unlock();
}

}  // namespace vexil::graphics
