// Feeds arbitrary bytes to the image file decoder (type detection, FreeImage's readers and
// the conversion into a canvas). Every result must be a canvas within the size limits.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "graphics/ImageFile.h"
#include "tests/fuzz/FuzzImageNames.h"

using namespace vexil::graphics;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The size picks the display format, so 16 and 24-bit conversions run too, and the file
    // name, so formats known only by their extension are read too.
    const PixelFormat formats[] = {PixelFormat::xrgb8888(), PixelFormat::rgb565(), PixelFormat::rgb888()};
    auto canvas = decodeImage(std::span<const uint8_t>(data, size), fuzz::imageNameForSize(size), formats[size % 3], 0);
    if (canvas) {
        const int64_t pixels = int64_t(canvas->width()) * canvas->height();
        if (canvas->width() < 1 || canvas->height() < 1 || canvas->width() > Canvas::kMaxSide ||
            canvas->height() > Canvas::kMaxSide || pixels > kMaxImagePixels) {
            std::abort();
        }
        // Touch the last pixel: the whole surface must be there.
        (void)canvas->readPixelFast(canvas->width() - 1, canvas->height() - 1);
    }
    return 0;
}
