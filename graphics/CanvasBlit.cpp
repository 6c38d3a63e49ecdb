// Rectangle copies between canvases, solid or colour-keyed.
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "graphics/Canvas.h"
#include "graphics/SurfaceRows.h"

namespace vexil::graphics {
namespace {

// Copies a rectangle of pixels between two canvases or within one, either whole or leaving out
// pixels of the source's key colour. Canvas::blit clips both rectangles, syncs both areas, and
// only then fills a Copy with the first pixel, the row pitch in bytes and the size in pixels. From
// the two formats, the solid flag and the pixel size it picks the row loop to run. The loops do no
// clipping of their own, so they depend on a rectangle that already lies inside both surfaces.
struct Copy {
    uint8_t* target;
    size_t targetPitch;
    const uint8_t* source;
    size_t sourcePitch;
    int width, height;
};

// Same format, skipping pixels whose colour bits equal the key.
template <int Bytes>
void copyKeyed(const Copy& copy, uint32_t colourBits, uint32_t key) {
    for (int row = 0; row < copy.height; ++row) {
        uint8_t* target = copy.target + size_t(row) * copy.targetPitch;
        const uint8_t* source = copy.source + size_t(row) * copy.sourcePitch;
        for (int x = 0; x < copy.width; ++x, target += Bytes, source += Bytes) {
            const uint32_t pixel = PixelFormat::loadRaw(source, Bytes);
            // The key must already be reduced to colourBits, or no pixel could equal it. The pixel
            // is stored whole, with the bits that the test ignored.
            if ((pixel & colourBits) != key) PixelFormat::storeRaw(target, pixel, Bytes);
        }
    }
}

// 32-bit pixels, four at a time where SSE2 is there: a pixel whose colour bits equal the key
// keeps the target's value.
void copyKeyed32(const Copy& copy, uint32_t colourBits, uint32_t key) {
    for (int row = 0; row < copy.height; ++row) {
        uint8_t* target = copy.target + size_t(row) * copy.targetPitch;
        const uint8_t* source = copy.source + size_t(row) * copy.sourcePitch;
        int x = 0;
#ifdef __SSE2__
        const __m128i bits = _mm_set1_epi32(int(colourBits)), keys = _mm_set1_epi32(int(key));
        // A width of 10 is handled as x = 0 and x = 4 here, which leaves columns 8 and 9 to the
        // loop below.
        for (; x + 4 <= copy.width; x += 4) {
            // Unaligned loads and stores, because a clipped rectangle can begin at any pixel of a
            // row.
            const __m128i from = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + x * 4));
            __m128i* to = reinterpret_cast<__m128i*>(target + x * 4);
            // Each lane becomes all ones where the key matches and zero elsewhere, so the
            // and/andnot pair below picks the target or the source for whole pixels without a
            // branch.
            const __m128i keyed = _mm_cmpeq_epi32(_mm_and_si128(from, bits), keys);
            const __m128i kept = _mm_and_si128(keyed, _mm_loadu_si128(to));
            _mm_storeu_si128(to, _mm_or_si128(kept, _mm_andnot_si128(keyed, from)));
        }
#endif
        for (; x < copy.width; ++x) {
            const uint32_t pixel = PixelFormat::loadRaw(source + x * 4, 4);
            if ((pixel & colourBits) != key) PixelFormat::storeRaw(target + x * 4, pixel, 4);
        }
    }
}

// Different formats: each pixel through ARGB.
void copyConverted(const Copy& copy, const PixelFormat& to, const PixelFormat& from, bool keyed, uint32_t colourBits,
                   uint32_t key) {
    for (int row = 0; row < copy.height; ++row) {
        uint8_t* target = copy.target + size_t(row) * copy.targetPitch;
        const uint8_t* source = copy.source + size_t(row) * copy.sourcePitch;
        for (int x = 0; x < copy.width; ++x, target += to.bytesPerPixel(), source += from.bytesPerPixel()) {
            const uint32_t pixel = from.loadRaw(source);
            // Tested on the raw source pixel before conversion, because the key is in the source's
            // format.
            if (keyed && (pixel & colourBits) == key) continue;
            to.storeRaw(target, to.fromArgb(from.toArgb(pixel)));
        }
    }
}

}  // namespace

void Canvas::blit(int x, int y, Canvas& source, int sourceX, int sourceY, int width, int height, bool solid) {
    if (width <= 0 || height <= 0) return;
    // 64-bit, so that adding the origin and taking off the handle cannot overflow. Neither is
    // applied to sourceX and sourceY, which count from the source's top left corner.
    int64_t left = int64_t(x) + origin_.x - source.handle_.x, top = int64_t(y) + origin_.y - source.handle_.y;
    int64_t right = left + width, bottom = top + height;
    int64_t sourceLeft = sourceX, sourceTop = sourceY;
    int64_t sourceRight = sourceLeft + width, sourceBottom = sourceTop + height;

    // Clip the destination to the viewport, then the source to its surface, moving the other
    // rectangle's edges by the same amounts.
    if (left < viewport_.left) sourceLeft += viewport_.left - left, left = viewport_.left;
    if (top < viewport_.top) sourceTop += viewport_.top - top, top = viewport_.top;
    if (right > viewport_.right) sourceRight -= right - viewport_.right, right = viewport_.right;
    if (bottom > viewport_.bottom) sourceBottom -= bottom - viewport_.bottom, bottom = viewport_.bottom;
    // With sourceLeft = -5 and left = 10, left becomes 15 and sourceLeft 0: the columns missing
    // from the source leave the target untouched. Both rectangles keep equal sizes through every
    // step.
    if (sourceLeft < 0) left -= sourceLeft, sourceLeft = 0;
    if (sourceTop < 0) top -= sourceTop, sourceTop = 0;
    if (sourceRight > source.width_) right -= sourceRight - source.width_, sourceRight = source.width_;
    if (sourceBottom > source.height_) bottom -= sourceBottom - source.height_, sourceBottom = source.height_;
    // One test after all the clipping is enough: a rectangle that missed the viewport or the
    // source has crossed edges by now, and the sizes still agree. The narrowing to int below
    // relies on it.
    if (right <= left || bottom <= top) return;
    // The source first: it may be this canvas, and a solid copy overwrites what it reads.
    source.syncForCpu({int(sourceLeft), int(sourceTop), int(sourceRight), int(sourceBottom)});
    const Rect area{int(left), int(top), int(right), int(bottom)};
    if (solid) {
        // A solid copy replaces every pixel of the area, while a keyed one leaves some as they
        // were and so needs the present contents.
        syncForOverwrite(area);
    } else if (&source == this) {
        syncForCpu(area);  // marking the area would change what the copy reads
    } else {
        syncForDrawing(area);
    }

    Copy copy{address(area.left, area.top), size_t(pitch_), source.address(int(sourceLeft), int(sourceTop)),
              size_t(source.pitch_),        area.width(),   area.height()};
    const PixelFormat& from = source.format_;
    // Shifting a 32-bit value by 32 is undefined, hence the separate case. A depth of 16 gives
    // 0xFFFF.
    const uint32_t depthBits = from.depth() == 32 ? 0xFFFFFFFF : (1u << from.depth()) - 1;
    // Without the alpha bits, a pixel matches the key whatever its alpha.
    const uint32_t colourBits = depthBits & ~from.alpha().mask;
    const uint32_t key = source.mask_ & colourBits;

    if (!(format_ == from)) {
        copyConverted(copy, format_, from, !solid, colourBits, key);
    } else if (solid) {
        moveRows(copy.target, copy.targetPitch, copy.source, copy.sourcePitch, size_t(area.width()) * bpp(),
                 area.height());
    } else {
        std::vector<uint8_t> staged;
        if (&source == this) {  // read everything before writing
            // The staged rows are packed without padding, so their pitch is rowBytes. Without this
            // step, a keyed copy one pixel to the right would read pixels it had just written.
            const size_t rowBytes = size_t(area.width()) * bpp();
            staged.resize(rowBytes * size_t(area.height()));
            moveRows(staged.data(), rowBytes, copy.source, copy.sourcePitch, rowBytes, area.height());
            copy.source = staged.data();
            copy.sourcePitch = rowBytes;
        }
        switch (bpp()) {
            case 2: copyKeyed<2>(copy, colourBits, key); break;
            case 3: copyKeyed<3>(copy, colourBits, key); break;
            default: copyKeyed32(copy, colourBits, key);
        }
    }
    changed(area);
}

}  // namespace vexil::graphics
