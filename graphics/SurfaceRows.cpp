#include "graphics/SurfaceRows.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <functional>

#include "graphics/PixelFormat.h"

namespace vexil::graphics {
namespace {

// glibc's wmemset stores 4-byte units with the widest vector stores the processor has.
static_assert(sizeof(wchar_t) == 4);
void fillRun(uint32_t* run, size_t count, uint32_t value) {
    std::wmemset(reinterpret_cast<wchar_t*>(run), wchar_t(value), count);
}
void fillRun(uint16_t* run, size_t count, uint16_t value) { std::fill_n(run, count, value); }

template <typename Word>
void fillWords(uint8_t* first, size_t pitch, int width, int height, Word value) {
    const size_t rowBytes = size_t(width) * sizeof(Word);
    if (pitch == rowBytes) {  // whole rows: one run
        width = int(size_t(width) * size_t(height));
        height = 1;
    }
    for (int row = 0; row < height; ++row) {
        // Surface rows are aligned to 4 bytes and the memory carries no other type, so the
        // rows can be filled as arrays of pixel words.
        fillRun(reinterpret_cast<Word*>(first + size_t(row) * pitch), size_t(width), value);
    }
}

bool sameBytes(uint32_t pixel, int bytes) {
    for (int i = 1; i < bytes; ++i)
        if (uint8_t(pixel >> (8 * i)) != uint8_t(pixel)) return false;
    return true;
}

}  // namespace

void fillRows(uint8_t* first, size_t pitch, int width, int height, int bytesPerPixel, uint32_t pixel) {
    if (width <= 0 || height <= 0) return;
    const size_t rowBytes = size_t(width) * size_t(bytesPerPixel);
    if (sameBytes(pixel, bytesPerPixel)) {
        if (pitch == rowBytes) {
            std::memset(first, uint8_t(pixel), rowBytes * size_t(height));
        } else {
            for (int row = 0; row < height; ++row) std::memset(first + size_t(row) * pitch, uint8_t(pixel), rowBytes);
        }
        return;
    }
    switch (bytesPerPixel) {
        case 2: fillWords<uint16_t>(first, pitch, width, height, uint16_t(pixel)); return;
        case 4: fillWords<uint32_t>(first, pitch, width, height, pixel); return;
        default: {
            // Three bytes: build the first row, then copy it.
            for (int x = 0; x < width; ++x) PixelFormat::storeRaw(first + size_t(x) * 3, pixel, 3);
            for (int row = 1; row < height; ++row) std::memcpy(first + size_t(row) * pitch, first, rowBytes);
        }
    }
}

void moveRows(uint8_t* target, size_t targetPitch, const uint8_t* source, size_t sourcePitch, size_t rowBytes,
              int height) {
    if (std::greater<>()(target, source)) {
        for (int row = height - 1; row >= 0; --row)
            std::memmove(target + size_t(row) * targetPitch, source + size_t(row) * sourcePitch, rowBytes);
    } else {
        for (int row = 0; row < height; ++row)
            std::memmove(target + size_t(row) * targetPitch, source + size_t(row) * sourcePitch, rowBytes);
    }
}

}  // namespace vexil::graphics
