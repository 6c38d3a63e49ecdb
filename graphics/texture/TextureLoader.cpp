/*
 * Converts decoded ARGB images into texture canvases. Callers run applyAlphaRules() first, because
 * the conversion copies alpha as it finds it. textureCanvasOf() stretches a whole image over one
 * canvas, while cutStrip() goes through an intermediate canvas and stretches each cell over its
 * own. Sizes and formats come from the device in createTextureCanvas().
 */
#include "graphics/texture/TextureLoader.h"

namespace vexil::graphics::texture {
namespace {

// Stretches the width x height cell at left, top of a source over all of `target`, nearest
// pixel; `read(x, y)` gives the source's ARGB colour.
template <class Read>
void stretchCell(Canvas& target, int left, int top, int width, int height, Read read) {
    const PixelFormat& to = target.format();
    for (int y = 0; y < target.height(); ++y) {
        // The 64-bit product can't overflow, and y stays below the target height, so the row stays
        // inside the cell. A cell 4 high on a target 8 high reads rows 0, 0, 1, 1, 2, 2, 3, 3.
        const int sourceY = top + int(int64_t(y) * height / target.height());
        uint8_t* out = target.address(0, y);
        for (int x = 0; x < target.width(); ++x, out += to.bytesPerPixel())
            to.writePixel(out, read(left + int(int64_t(x) * width / target.width()), sourceY));
    }
}

}  // namespace

void applyAlphaRules(ArgbImage& image, int flags) {
    using namespace canvas_flags;
    const bool alpha = flags & kTextureAlpha, masked = flags & kTextureMask, color = flags & kTextureColor;
    for (uint32_t& pixel : image.pixels) {
        const uint32_t rgb = pixel & 0xFFFFFF;
        if (alpha && masked) {
            // Pure black becomes fully transparent and any other colour opaque, whatever alpha the
            // file had.
            pixel = rgb | (rgb ? 0xFF000000 : 0);
        } else if (alpha) {
            // An image with alpha of its own is left untouched, colours included.
            if (image.ownAlpha) continue;
            // Brightness stands in for alpha: (200, 100, 0) gives 300 / 3 = 100. Without the
            // colour flag the pixel turns white and only alpha carries the picture.
            const uint32_t level = (((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF)) / 3;
            pixel = level << 24 | (color ? rgb : 0xFFFFFF);
        } else {
            pixel = rgb | 0xFF000000;
        }
    }
}

std::unique_ptr<Canvas> createTextureCanvas(const TextureDevice& device, int width, int height, int flags) {
    // The canvas may differ in size from the request, which is why callers stretch over its actual
    // width and height.
    const auto [w, h] = textureSize(device.sizeRules, width, height);
    return Canvas::create(w, h, device.formats.formatFor(flags), flags);
}

std::unique_ptr<Canvas> textureCanvasOf(const TextureDevice& device, const ArgbImage& image, int flags) {
    auto canvas = createTextureCanvas(device, image.width, image.height, flags);
    if (!canvas) return nullptr;
    stretchCell(*canvas, 0, 0, image.width, image.height,
                [&](int x, int y) { return image.pixels[size_t(y) * size_t(image.width) + size_t(x)]; });
    return canvas;
}

std::vector<std::unique_ptr<Canvas>> cutStrip(const TextureDevice& device, const ArgbImage& image, int flags, int width,
                                              int height, int first, int count) {
    std::vector<std::unique_ptr<Canvas>> frames;
    // `width` and `height` must be positive here; load() ensures it before it sets a count.
    // Partial cells at the edges don't count: 130 pixels in cells of 32 make 4 columns.
    const int columns = image.width / width, rows = image.height / height;
    // This also stops a cell larger than the image: the product is then 0, and the division by
    // `columns` below is never reached.
    if (int64_t(columns) * rows < int64_t(first) + count) return frames;
    // The strip itself is a plain canvas in the frames' format, so cells are quantised alike.
    const int stripFlags = (flags & ~canvas_flags::kTexture) | canvas_flags::kSystemMemory;
    auto strip = Canvas::create(image.width, image.height, device.formats.formatFor(stripFlags), stripFlags);
    if (!strip) return frames;
    const PixelFormat& format = strip->format();
    for (int y = 0; y < image.height; ++y) {
        uint8_t* out = strip->address(0, y);
        for (int x = 0; x < image.width; ++x, out += format.bytesPerPixel())
            format.writePixel(out, image.pixels[size_t(y) * size_t(image.width) + size_t(x)]);
    }
    int column = first % columns, row = first / columns;
    for (int i = 0; i < count; ++i) {
        auto frame = createTextureCanvas(device, width, height, flags);
        // One failed frame discards them all, so a strip has either every requested frame or none.
        if (!frame) return {};
        stretchCell(*frame, column * width, row * height, width, height,
                    [&](int x, int y) { return format.readPixel(strip->address(x, y)); });
        frames.push_back(std::move(frame));
        // Wraps when the next cell would pass the right edge. At 130 pixels and cells of 32,
        // column 2 gives 128 and moves on, while column 3 gives 160 and starts a new row.
        if (int64_t(column + 2) * width > image.width) {
            column = 0;
            ++row;
        } else {
            ++column;
        }
    }
    return frames;
}

}  // namespace vexil::graphics::texture
