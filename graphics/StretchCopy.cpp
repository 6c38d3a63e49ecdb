/*
 * Copies one canvas onto a rectangle of another, scaling by picking the nearest source pixel.
 * stretchCopy clips the rectangle to the target, works out one table of source byte offsets for
 * the columns, and reuses it for each row it builds. A row is then copied whole, copied pixel by
 * pixel or converted through ARGB, depending on scale and formats.
 */
#include "graphics/StretchCopy.h"

#include <cstring>
#include <vector>

namespace vexil::graphics {
namespace {

// The source index whose centre is nearest to the centre of destination index `at` of `length`.
int sourceIndex(int64_t at, int64_t length, int sourceLength) {
    // Doubling both sides keeps the half-pixel centres in whole numbers. Enlarging 2 to 4 gives 0,
    // 0, 1, 1, and shrinking 4 to 2 gives 1, 3. For at below length the result stays below
    // sourceLength.
    return int(((2 * at + 1) * sourceLength) / (2 * length));
}

template <int Bytes>
void copyColumns(uint8_t* out, const uint8_t* sourceLine, const std::vector<int>& columns) {
    for (int offset : columns) {
        PixelFormat::storeRaw(out, PixelFormat::loadRaw(sourceLine + offset, Bytes), Bytes);
        out += Bytes;
    }
}

}  // namespace

void stretchCopy(Canvas& target, int x, int y, int width, int height, Canvas& source) {
    target.syncForCpu();
    source.syncForCpu();
    if (width <= 0 || height <= 0 || &target == &source) return;
    // The corners are summed in 64 bits, since x + width could overflow an int.
    const Rect area = clipTo(target.fullRect(), x, y, int64_t(x) + width, int64_t(y) + height);
    if (area.empty()) return;

    const PixelFormat& to = target.format();
    const PixelFormat& from = source.format();
    const bool sameFormat = to == from;
    const int targetBytes = to.bytesPerPixel(), sourceBytes = from.bytesPerPixel();
    const bool unscaled = width == source.width() && height == source.height();

    std::vector<int> columns(size_t(area.width()));  // byte offsets into a source row
    // Offsets count from x, not from the clipped edge, so cutting off the left side does not
    // change the scale.
    for (int column = area.left; column < area.right; ++column)
        columns[size_t(column - area.left)] = sourceIndex(column - int64_t(x), width, source.width()) * sourceBytes;

    // No source row is -1, so the first row is always built and the copy below has a finished row
    // above it.
    int previousSourceRow = -1;
    for (int row = area.top; row < area.bottom; ++row) {
        const int sourceRow = sourceIndex(row - int64_t(y), height, source.height());
        uint8_t* out = target.address(area.left, row);
        const size_t rowBytes = size_t(area.width()) * size_t(targetBytes);
        if (sourceRow == previousSourceRow) {  // enlarged: the row above again
            std::memcpy(out, out - target.pitch(), rowBytes);
            continue;
        }
        previousSourceRow = sourceRow;
        const uint8_t* sourceLine = source.address(0, sourceRow);
        if (sameFormat && unscaled) {
            // Unscaled offsets are consecutive, so one copy from the first will do. With x = -3
            // and 2-byte pixels, columns[0] is 6.
            std::memcpy(out, sourceLine + columns[0], rowBytes);
        } else if (sameFormat) {
            switch (targetBytes) {
                case 2: copyColumns<2>(out, sourceLine, columns); break;
                case 3: copyColumns<3>(out, sourceLine, columns); break;
                default: copyColumns<4>(out, sourceLine, columns);
            }
        } else {
            for (int offset : columns) {
                to.writePixel(out, from.readPixel(sourceLine + offset));
                out += targetBytes;
            }
        }
    }
    target.changed(area);
}

}  // namespace vexil::graphics
