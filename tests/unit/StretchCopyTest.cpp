// Scaled copies: nearest-pixel mapping, clipping of far-off rectangles, format conversion.
#include "graphics/StretchCopy.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/unit/CanvasPictures.h"

namespace vexil::graphics {
namespace {

using testing::blankCanvas;
using testing::rows;

constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;

// The canvas's pixels as letters by their bright channels: r, g, b, w (all three), '.' (none).
std::string letters(Canvas& canvas) {
    std::string text;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            const uint32_t argb = canvas.readPixelFast(x, y);
            const int bright = (argb >> 23 & 1) << 2 | (argb >> 15 & 1) << 1 | (argb >> 7 & 1);
            text += ".bg?r??w"[bright];
        }
        text += '\n';
    }
    return text;
}

// A 2 x 2 source: red, green over blue, white; 16-bit, so a 32-bit target converts each pixel.
std::unique_ptr<Canvas> quarters() {
    auto source = blankCanvas(2, 2, PixelFormat::rgb565());
    source->writePixelFast(0, 0, kRed);
    source->writePixelFast(1, 0, kGreen);
    source->writePixelFast(0, 1, kBlue);
    source->writePixelFast(1, 1, kWhite);
    return source;
}

TEST(StretchCopy, MapsEachPixelToTheNearestSourcePixelAndClipsToTheSurface) {
    struct Case {
        int x, y, width, height;
        std::string expected;
    };
    const Case cases[] = {
        {0, 0, 2, 2, rows({"rg....", "bw....", "......", "......"})},
        {1, 1, 4, 2, rows({"......", ".rrgg.", ".bbww.", "......"})},
        {0, 0, 6, 4, rows({"rrrggg", "rrrggg", "bbbwww", "bbbwww"})},
        {-3, -1, 6, 4, rows({"ggg...", "www...", "www...", "......"})},
        {5, 3, 1000, 1000, rows({"......", "......", "......", ".....r"})},
        // Sides of two thousand million pixels: only the right or bottom half shows.
        {-2000000000, 0, 2000000004, 4, rows({"gggg..", "gggg..", "wwww..", "wwww.."})},
        {0, -2000000000, 6, 2000000002, rows({"bbbwww", "bbbwww", "......", "......"})},
        {0, 0, 0, 4, rows({"......", "......", "......", "......"})},
        {0, 0, 6, -1, rows({"......", "......", "......", "......"})},
    };
    auto source = quarters();
    for (const Case& c : cases) {
        auto target = blankCanvas(6, 4, PixelFormat::xrgb8888());
        const uint32_t changes = target->changeCount();
        stretchCopy(*target, c.x, c.y, c.width, c.height, *source);
        EXPECT_EQ(letters(*target), c.expected) << c.x << "," << c.y << " " << c.width << "x" << c.height;
        EXPECT_EQ(target->changeCount() != changes, c.expected.find_first_not_of(".\n") != std::string::npos);
    }
}

TEST(StretchCopy, SameFormatCopiesRawPixels) {
    auto source = quarters();
    auto target = blankCanvas(4, 2, PixelFormat::rgb565());
    stretchCopy(*target, 0, 0, 4, 2, *source);
    EXPECT_EQ(letters(*target), rows({"rrgg", "bbww"}));
}

}  // namespace
}  // namespace vexil::graphics
