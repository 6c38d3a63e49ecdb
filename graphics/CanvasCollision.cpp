// The collision mask and the pixel-exact overlap tests over it.
#include "graphics/Canvas.h"

namespace vexil::graphics {
namespace {

// The first n bits of a word, counted from the most significant (n in 1 .. 32).
uint32_t firstBits(int n) { return n >= 32 ? 0xFFFFFFFF : ~(0xFFFFFFFFu >> n); }

// A canvas with its top left corner in the space both canvases share. The right and bottom edges
// are exclusive, and 64 bits keep the sums from overflowing.
struct Placed {
    Canvas* canvas;
    int64_t left, top;
    int64_t right() const { return left + canvas->width(); }
    int64_t bottom() const { return top + canvas->height(); }
};

}  // namespace

void Canvas::buildCollisionMask() {
    syncForCpu();  // a render's pixels, not what the canvas held before it
    // One bit per pixel, in rows of whole words. The vector must have its full size before the
    // update below writes into it by index.
    collisionMask_.assign(size_t(maskRowWords()) * size_t(height_), 0);
    updateCollisionMask(fullRect());
}

// Recomputes the 32-pixel runs covering `area` (left edge rounded down to a multiple of 32,
// right edge up).
void Canvas::updateCollisionMask(const Rect& area) {
    if (area.empty()) return;
    // Only red, green and blue count, so alpha has no say in whether a pixel is solid.
    const uint32_t maskRgb = maskColor() & 0xFFFFFF;
    const int words = maskRowWords();
    // An area from column 40 to 70 gives words 1 and 2, so columns 32 to 95 are recomputed.
    const int firstWord = area.left / 32, endWord = (area.right + 31) / 32;
    for (int row = area.top; row < area.bottom; ++row) {
        uint32_t* maskRow = collisionMask_.data() + size_t(row) * size_t(words);
        for (int word = firstWord; word < endWord; ++word) {
            // Stopping at the width leaves the spare bits of a row's last word at 0, so they can
            // never report a hit.
            const int first = word * 32, end = std::min(first + 32, width_);
            uint32_t bits = 0;
            const uint8_t* pixel = address(first, row);
            for (int x = first; x < end; ++x, pixel += bpp()) {
                // The leftmost pixel is the most significant bit: the fourth pixel of a run sets
                // 0x10000000.
                if ((format_.readPixel(pixel) & 0xFFFFFF) != maskRgb) bits |= 0x80000000u >> (x - first);
            }
            maskRow[word] = bits;
        }
    }
}

bool Canvas::collides(int x, int y, Canvas& other, int otherX, int otherY) {
    Placed a{this, int64_t(x) - handle_.x, int64_t(y) - handle_.y};
    Placed b{&other, int64_t(otherX) - other.handle_.x, int64_t(otherY) - other.handle_.y};
    // Boxes that only touch do not collide. Testing this first also avoids building masks for
    // canvases that are apart.
    if (!(a.left < b.right() && b.left < a.right() && a.top < b.bottom() && b.top < a.bottom())) return false;
    if (!hasCollisionMask()) buildCollisionMask();
    if (!other.hasCollisionMask()) other.buildCollisionMask();

    // With l the one further left, r's bits only ever have to move right. Equal positions give an
    // offset of 0.
    const Placed& l = a.left <= b.left ? a : b;
    const Placed& r = a.left <= b.left ? b : a;
    // Within an overlap every offset below is smaller than a canvas side.
    const int offset = int(r.left - l.left);
    const int overlapEnd = int(std::min(l.right(), r.right()) - l.left);  // in l's columns, exclusive
    const int firstWord = offset / 32, lastWord = (overlapEnd - 1) / 32;
    // If r starts 40 columns after l, the scan begins at l's word 1 and r's bits move right by 8.
    const int shift = offset % 32;
    // An overlapEnd of 70 keeps 6 bits of the last word, and 64 keeps all 32. Taking 64 % 32
    // directly would give 0.
    const uint32_t lastMask = firstBits((overlapEnd - 1) % 32 + 1);
    const int leftWords = l.canvas->maskRowWords(), rightWords = r.canvas->maskRowWords();
    const int64_t top = std::max(l.top, r.top), bottom = std::min(l.bottom(), r.bottom());
    for (int64_t row = top; row < bottom; ++row) {
        const uint32_t* leftRow = l.canvas->collisionMask_.data() + size_t(row - l.top) * size_t(leftWords);
        const uint32_t* rightRow = r.canvas->collisionMask_.data() + size_t(row - r.top) * size_t(rightWords);
        // Starting from zero leaves the columns before r's left edge empty, so the first word
        // needs no mask.
        uint32_t carry = 0;
        for (int word = firstWord, j = 0; word <= lastWord; ++word, ++j) {
            // Words past the right canvas's row only feed bits that the last mask drops.
            const uint32_t current = j < rightWords ? rightRow[j] : 0;
            uint32_t aligned = current >> shift;
            // Brings in the low bits that the previous word shifted out. The test is needed
            // because a shift by 32 is undefined.
            if (shift > 0) aligned |= carry << (32 - shift);
            carry = current;
            uint32_t hits = leftRow[word] & aligned;
            if (word == lastWord) hits &= lastMask;
            if (hits) return true;
        }
    }
    return false;
}

bool Canvas::collidesWithRect(int x, int y, int rectX, int rectY, int rectWidth, int rectHeight) {
    const int64_t left = int64_t(x) - handle_.x, top = int64_t(y) - handle_.y;
    const int64_t rectRight = int64_t(rectX) + rectWidth, rectBottom = int64_t(rectY) + rectHeight;
    if (!(rectX < left + width_ && left < rectRight && rectY < top + height_ && top < rectBottom)) return false;
    const Rect clipped = clipTo(fullRect(), rectX - left, rectY - top, rectRight - left, rectBottom - top);
    // A rectangle of zero width inside the canvas passes the test above and ends here.
    if (clipped.empty()) return false;
    if (!hasCollisionMask()) buildCollisionMask();
    const int firstWord = clipped.left / 32, lastWord = (clipped.right - 1) / 32;
    // A left edge of 40 gives 0x00FFFFFF, dropping the 8 columns before it.
    const uint32_t firstMask = 0xFFFFFFFFu >> (clipped.left % 32);
    const uint32_t lastMask = firstBits((clipped.right - 1) % 32 + 1);
    for (int row = clipped.top; row < clipped.bottom; ++row) {
        const uint32_t* maskRow = collisionMask_.data() + size_t(row) * size_t(maskRowWords());
        for (int word = firstWord; word <= lastWord; ++word) {
            uint32_t bits = maskRow[word];
            // Both masks apply when the rectangle fits in one word: columns 40 to 49 keep only
            // those ten bits.
            if (word == firstWord) bits &= firstMask;
            if (word == lastWord) bits &= lastMask;
            if (bits) return true;
        }
    }
    return false;
}

}  // namespace vexil::graphics
