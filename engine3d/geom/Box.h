// An axis-aligned box from its minimum corner a to its maximum corner b. The empty box, from
// which bounds are grown, has a far above b.
#pragma once

#include <algorithm>

#include "engine3d/geom/Vector.h"

namespace vexil::engine3d {

struct Box {
    static constexpr float kFar = 10000000;
    Vector a{kFar, kFar, kFar}, b{-kFar, -kFar, -kFar};

    constexpr Box() = default;
    constexpr Box(const Vector& a, const Vector& b) : a(a), b(b) {}
    bool operator==(const Box&) const = default;

    // From a corner and a size, either of whose components may be negative.
    static Box fromCornerAndSize(const Vector& corner, const Vector& size) {
        Box box;
        box.grow(corner);
        box.grow(corner + size);
        return box;
    }

    void reset() { *this = Box(); }
    bool isEmpty() const { return !(b.x >= a.x && b.y >= a.y && b.z >= a.z); }
    void grow(const Vector& p) {
        a = {std::min(a.x, p.x), std::min(a.y, p.y), std::min(a.z, p.z)};
        b = {std::max(b.x, p.x), std::max(b.y, p.y), std::max(b.z, p.z)};
    }
    void grow(const Box& o) {
        a = {std::min(a.x, o.a.x), std::min(a.y, o.a.y), std::min(a.z, o.a.z)};
        b = {std::max(b.x, o.b.x), std::max(b.y, o.b.y), std::max(b.z, o.b.z)};
    }

    Vector centre() const { return (a + b) / 2; }
    float width() const { return b.x - a.x; }
    float height() const { return b.y - a.y; }
    float depth() const { return b.z - a.z; }
    // Corner n in 0..7: bit 0 picks x from b, bit 1 y, bit 2 z.
    Vector corner(int n) const { return {(n & 1 ? b : a).x, (n & 2 ? b : a).y, (n & 4 ? b : a).z}; }
};

}  // namespace vexil::engine3d
