// Canvases drawn as text for pixel-exact expectations: one string per row, '.' for the clear
// colour, '#' for the drawing colour, '?' for anything else.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "graphics/Canvas.h"

namespace vexil::graphics::testing {

// A width x height canvas in `format`, cleared to black, drawing in white.
inline std::unique_ptr<Canvas> blankCanvas(int width, int height, const PixelFormat& format) {
    auto canvas = Canvas::create(width, height, format);
    canvas->setClearColor(0xFF000000);
    canvas->setColor(0xFFFFFFFF);
    canvas->clear();
    return canvas;
}

inline std::string picture(const Canvas& canvas) {
    std::string text;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            const uint32_t pixel = canvas.format().loadRaw(canvas.address(x, y));
            text += pixel == canvas.clearColorPixel() ? '.' : pixel == canvas.colorPixel() ? '#' : '?';
        }
        text += '\n';
    }
    return text;
}

inline std::string rows(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + '\n';
    return text;
}

}  // namespace vexil::graphics::testing
