// Integer rectangles with exclusive right and bottom edges.
#pragma once

#include <algorithm>
#include <cstdint>

namespace vexil::graphics {

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool empty() const { return right <= left || bottom <= top; }
    bool contains(int64_t x, int64_t y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool operator==(const Rect&) const = default;
};

// A rectangle given by 64-bit corners (sums of program values), clipped to `bounds`; empty
// rectangles come back as 0, 0, 0, 0.
inline Rect clipTo(const Rect& bounds, int64_t left, int64_t top, int64_t right, int64_t bottom) {
    left = std::max<int64_t>(left, bounds.left);
    top = std::max<int64_t>(top, bounds.top);
    right = std::min<int64_t>(right, bounds.right);
    bottom = std::min<int64_t>(bottom, bounds.bottom);
    if (right <= left || bottom <= top) return {};
    return {int(left), int(top), int(right), int(bottom)};
}

inline Rect intersect(const Rect& a, const Rect& b) { return clipTo(a, b.left, b.top, b.right, b.bottom); }

// The smallest rectangle holding both (an empty one adds nothing).
inline Rect unite(const Rect& a, const Rect& b) {
    if (a.empty()) return b.empty() ? Rect{} : b;
    if (b.empty()) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// Whether `inner` lies within `outer` (an empty rectangle lies within any).
inline bool within(const Rect& inner, const Rect& outer) {
    return inner.empty() || (inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
                             inner.bottom <= outer.bottom);
}

}  // namespace vexil::graphics
