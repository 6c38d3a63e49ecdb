// Clear, plot, line, rectangle and oval.
#include <cmath>

#include "graphics/Canvas.h"
#include "graphics/SurfaceRows.h"

namespace vexil::graphics {
namespace {

// Cohen-Sutherland out codes against the viewport taken as inclusive.
constexpr int kBelow = 1, kAbove = 2, kRight = 4, kLeft = 8;

// Both tests use the last drawable column and row, so 0 means the point can be written as it is.
// At most one vertical and one horizontal bit are set: with a view of 0, 0 to 100, 50, the point
// 120, -3 gives kAbove | kRight, which is 6.
int outCode(const Rect& view, int64_t x, int64_t y) {
    int code = 0;
    if (y > view.bottom - 1) {
        code |= kBelow;
    } else if (y < view.top) {
        code |= kAbove;
    }
    if (x > view.right - 1) {
        code |= kRight;
    } else if (x < view.left) {
        code |= kLeft;
    }
    return code;
}

// Moves a point along the line from a onto edge `edge`; the product is formed first and the
// quotient truncated toward zero. 128-bit so that no pair of 32-bit inputs overflows.
int64_t along(int64_t from, int64_t edge, int64_t edgeFrom, int64_t numerator, int64_t denominator) {
    // For a line from 0, 0 to 200, 100 cut at x = 99, y becomes 0 + 99 * 100 / 200 = 49. The
    // denominator must not be 0; line() ensures that by moving an end only over an edge that the
    // other end is not beyond.
    return from + int64_t(__int128(edge - edgeFrom) * numerator / denominator);
}

// The floor of v, kept within lo .. hi (NaN gives lo), so that extents far outside the
// viewport convert safely and still clip the same way.
int64_t floorWithin(float v, int64_t lo, int64_t hi) {
    const float f = std::floor(v);
    // NaN fails every comparison, so the negated form is what sends it to lo; written as f <= lo
    // it would reach the integer conversion.
    if (!(f > float(lo))) return lo;
    if (!(f < float(hi))) return hi;
    return int64_t(f);
}

}  // namespace

// Does no clipping, syncing or change counting: callers pass an area inside the surface, call a
// sync function before and changed() after. The empty test comes first so that no address is
// formed from an empty area's coordinates.
void Canvas::fill(const Rect& area, uint32_t pixel) {
    if (area.empty()) return;
    fillRows(address(area.left, area.top), size_t(pitch_), area.width(), area.height(), bpp(), pixel);
}

// The span is half-open, so right itself is not drawn. It is clipped to the viewport here, which
// lets the oval code pass extents lying one column outside.
void Canvas::fillSpan(int64_t left, int64_t right, int row, uint32_t pixel) {
    fill(clipTo(viewport_, left, row, right, int64_t(row) + 1), pixel);
}

// Fills the viewport exactly as stored; the origin plays no part.
void Canvas::clear() {
    if (viewport_.empty()) return;
    syncForOverwrite(viewport_);
    fill(viewport_, clearColor_);
    changed(viewport_);
}

void Canvas::fillOpaque(const Rect& area, uint32_t rgb) {
    const Rect touched = intersect(fullRect(), area);
    if (touched.empty()) return;
    syncForOverwrite(touched);
    fill(touched, format_.fromArgb(rgb | 0xFF000000));
    changed(touched);
}

// The sums stay in 64 bits until the viewport test has passed. With x = 2147483647 and an origin
// of 1 the point is simply outside, where a 32-bit sum would wrap; after the test the narrowing to
// int loses nothing.
void Canvas::plot(int x, int y) {
    const int64_t px = int64_t(x) + origin_.x, py = int64_t(y) + origin_.y;
    if (!viewport_.contains(px, py)) return;
    syncForDrawing({int(px), int(py), int(px) + 1, int(py) + 1});
    format_.storeRaw(address(int(px), int(py)), color_);
    changed({int(px), int(py), int(px) + 1, int(py) + 1});
}

void Canvas::rect(int x, int y, int width, int height, bool solid) {
    if (width <= 0 || height <= 0 || viewport_.empty()) return;
    const int64_t left = int64_t(x) + origin_.x, top = int64_t(y) + origin_.y;
    const int64_t right = left + width, bottom = top + height;
    const Rect touched = clipTo(viewport_, left, top, right, bottom);
    if (touched.empty()) return;
    // A solid rectangle writes every pixel of `touched`, so the old ones need not be kept; an
    // outline leaves the interior standing and needs the other sync.
    if (solid) {
        syncForOverwrite(touched);
    } else {
        syncForDrawing(touched);
    }
    if (solid) {
        fill(touched, color_);
    } else {
        // Each edge is clipped from the unclipped rectangle, so an edge outside the viewport
        // disappears and is not redrawn along its border. At left = -5 and width 20 with a
        // viewport starting at 0, the left edge is dropped and the right one is drawn at column
        // 14.
        fill(clipTo(viewport_, left, top, right, top + 1), color_);
        fill(clipTo(viewport_, left, top, left + 1, bottom), color_);
        fill(clipTo(viewport_, right - 1, top, right, bottom), color_);
        fill(clipTo(viewport_, left, bottom - 1, right, bottom), color_);
    }
    changed(touched);
}

void Canvas::line(int x1, int y1, int x2, int y2) {
    const Rect& view = viewport_;
    if (view.empty()) return;
    int64_t ax = int64_t(x1) + origin_.x, ay = int64_t(y1) + origin_.y;
    int64_t bx = int64_t(x2) + origin_.x, by = int64_t(y2) + origin_.y;
    for (int round = 0;; ++round) {
        const int codeA = outCode(view, ax, ay), codeB = outCode(view, bx, by);
        if ((codeA | codeB) == 0) break;
        // A shared bit means both ends lie beyond the same edge. In a 100 x 100 view, the line
        // -50, 50 to 50, 150 first has its left end moved to 0, 100; both ends are then below row
        // 99 and nothing is drawn. A line still outside after eight moves is dropped too.
        if ((codeA & codeB) != 0 || round == 8) return;
        const int code = codeA ? codeA : codeB;
        const int64_t dx = bx - ax, dy = by - ay;
        int64_t x, y;
        if (code & (kBelow | kAbove)) {
            y = (code & kBelow) ? view.bottom - 1 : view.top;
            x = along(ax, y, ay, dx, dy);
        } else {
            x = (code & kRight) ? view.right - 1 : view.left;
            y = along(ay, x, ax, dy, dx);
        }
        if (codeA) {
            ax = x, ay = y;
        } else {
            bx = x, by = y;
        }
    }
    // Both end points are inside the viewport now, and so is every point between them.
    const Rect touched{int(std::min(ax, bx)), int(std::min(ay, by)), int(std::max(ax, bx)) + 1,
                       int(std::max(ay, by)) + 1};
    syncForDrawing(touched);
    if (ax == bx && ay == by) {
        format_.writePixel(address(int(ax), int(ay)), colorArgb_);
        changed(touched);
        return;
    }
    int x = int(ax), y = int(ay);
    const int dx = int(bx - ax), dy = int(by - ay);
    const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    const int adx = std::abs(dx), ady = std::abs(dy);
    if (ady < adx) {
        // Steps along x and moves y when the error reaches 0. For dx = 4, dy = 2 it starts at -4
        // and draws 0,0 1,1 2,1 3,2 4,2. The loop includes both ends; the final step past the end
        // is never stored.
        int error = -adx;
        for (int i = 0; i <= adx; ++i) {
            format_.storeRaw(address(x, y), color_);
            x += sx;
            error += 2 * ady;
            if (error >= 0) {
                y += sy;
                error -= 2 * adx;
            }
        }
    } else {
        // The same with the axes exchanged. Exact diagonals come here too, and the error then
        // reaches 0 on every row, so x moves each time.
        int error = -ady;
        for (int i = 0; i <= ady; ++i) {
            format_.storeRaw(address(x, y), color_);
            y += sy;
            error += 2 * adx;
            if (error >= 0) {
                x += sx;
                error -= 2 * ady;
            }
        }
    }
    changed(touched);
}

void Canvas::oval(int x, int y, int width, int height, bool solid) {
    if (width <= 0 || height <= 0) return;
    const int64_t left = int64_t(x) + origin_.x, top = int64_t(y) + origin_.y;
    // Clipped only to the int range, not to the viewport, so that outlineOval can tell whether the
    // viewport cuts off the top or bottom.
    const Rect box = clipTo({INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, left, top, left + width, top + height);
    const Rect visible = clipTo(viewport_, left, top, left + width, top + height);
    if (visible.empty()) return;
    syncForDrawing(visible);
    const float ratio = float(width) / float(height);
    const float ry = float(height) / 2;
    // The half-pixel shifts make the row and column extents symmetric. A 4 x 4 oval at 0, 0 has cy
    // = 1.5 and cx = 2.5: row 0 spans 1.18 to 3.82, so columns 1 and 2, and row 1 spans columns 0
    // to 3.
    const float cy = float(top) + ry - 0.5f;
    const float cx = float(left) + float(width) / 2 + 0.5f;
    if (solid) {
        for (int row = visible.top; row < visible.bottom; ++row) {
            const float t = float(row) - cy;
            const float d = std::sqrt(std::max(ry * ry - t * t, 0.0f)) * ratio;
            // The limits lie one column outside the viewport on either side, so an extent cut off
            // by them still counts as outside when the span is clipped.
            const int64_t l = floorWithin(cx - d, visible.left - 1, visible.right + 1);
            const int64_t r = floorWithin(cx + d, visible.left - 1, visible.right + 1);
            if (l < r) fillSpan(l, r, row, color_);
        }
    } else {
        outlineOval(box, visible, ratio, ry, cx, cy);
    }
    changed(visible);
}

// Each row adds the runs between its extents and the previous row's, at least one pixel on
// each side, so the outline stays closed where the curve is steep. The upper half walks down
// to the centre row, the lower half up to the row after it.
void Canvas::outlineOval(const Rect& box, const Rect& visible, float ratio, float ry, float cx, float cy) {
    const int64_t lo = visible.left - 1, hi = visible.right + 1;
    const int64_t centreRow = floorWithin(cy, int64_t(INT32_MIN) - 1, int64_t(INT32_MAX) + 1);
    // Starting both previous extents at the centre column makes the first row of each half fill
    // right across, which closes the top and the bottom.
    const int64_t startExtent = std::clamp<int64_t>(int64_t(std::trunc(cx)), lo, hi);
    auto extents = [&](int64_t row, int64_t& l, int64_t& r) {
        const float t = float(row) - cy;
        const float d = std::sqrt(std::max(ry * ry - t * t, 0.0f)) * ratio;
        l = floorWithin(cx - d, lo, hi);
        r = floorWithin(cx + d, lo, hi);
    };
    auto runs = [&](int64_t row, int64_t l, int64_t r, int64_t previousLeft, int64_t previousRight) {
        if (row < visible.top || row >= visible.bottom) return;
        // In a 4 x 4 outline at 0, 0, row 0 has extents 1 and 3 and previous extents 2 and 2,
        // giving columns 1 and 2; row 1 has 0 and 4 after 1 and 3, giving columns 0 and 3.
        fillSpan(l, std::max(previousLeft, l + 1), int(row), color_);
        fillSpan(std::min(previousRight, r - 1), r, int(row), color_);
    };

    int64_t previousLeft = startExtent, previousRight = startExtent;
    // When the viewport cuts off the top, the walk begins one row above it. runs() draws nothing
    // there, but the row supplies the previous extents, without which the first visible row would
    // be filled across as if it were the top.
    const int64_t firstRow = box.top < visible.top ? int64_t(visible.top) - 1 : visible.top;
    for (int64_t row = firstRow; row <= centreRow && row < visible.bottom; ++row) {
        int64_t l, r;
        extents(row, l, r);
        runs(row, l, r, previousLeft, previousRight);
        previousLeft = l, previousRight = r;
    }
    previousLeft = previousRight = startExtent;
    const int64_t lastRow = box.bottom > visible.bottom ? int64_t(visible.bottom) : int64_t(visible.bottom) - 1;
    for (int64_t row = lastRow; row >= centreRow + 1 && row >= visible.top; --row) {
        int64_t l, r;
        extents(row, l, r);
        runs(row, l, r, previousLeft, previousRight);
        previousLeft = l, previousRight = r;
    }
}

}  // namespace vexil::graphics
