/*
 * Draws text on a small canvas and checks the pixels: colour, placement and clipping at the
 * viewport, besides the font's metrics and the layout of its atlas. The fixture builds a fresh
 * font and canvas for each test, and `look` reduces a canvas to its colours and the box around its
 * ink. The tests run once per pixel format, so expected colours are first passed through that
 * format, which may round them.
 */
#include "graphics/Font.h"

#include <gtest/gtest.h>

#include <set>

namespace vexil::graphics {
namespace {

// The colours of the canvas's pixels (as ARGB without alpha) and the box around the ones that
// are not black.
struct Picture {
    std::set<uint32_t> colors;
    // Starts inside out, so the first inked pixel sets all four sides. Right and bottom are
    // exclusive.
    Rect inked{1 << 30, 1 << 30, -1, -1};
};

Picture look(const Canvas& canvas) {
    Picture picture;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            uint32_t rgb = canvas.readPixelFast(x, y) & 0xFFFFFF;
            picture.colors.insert(rgb);
            if (rgb == 0) continue;
            picture.inked = {std::min(picture.inked.left, x), std::min(picture.inked.top, y),
                             std::max(picture.inked.right, x + 1), std::max(picture.inked.bottom, y + 1)};
        }
    return picture;
}

class FontTest : public ::testing::TestWithParam<PixelFormat> {
protected:
    void SetUp() override {
        font = Font::load("courier", 12, 0, GetParam(), 64);
        ASSERT_TRUE(font);
        canvas = Canvas::create(80, 30, GetParam());
        ASSERT_TRUE(canvas);
        canvas->setFont(font.get());
    }
    // Declared before the canvas, which is given a raw pointer to it, so the canvas is destroyed
    // first.
    std::unique_ptr<Font> font;
    std::unique_ptr<Canvas> canvas;
};

TEST_P(FontTest, MetricsAndTheAtlasLayout) {
    EXPECT_EQ(font->height(), 12);
    EXPECT_EQ(font->stringWidth("abc"), 3 * font->width());
    EXPECT_EQ(font->advance(7), font->advance(' '));
    EXPECT_LE(font->atlas().width(), 64);  // rows no wider than the front buffer
    EXPECT_EQ(font->atlas().height() % 12, 0);
    EXPECT_EQ(font->atlas().maskColor() & 0xFFFFFF, 0xFFFFFFu & GetParam().toArgb(GetParam().fromArgb(0xFFFFFF)));
}

TEST_P(FontTest, TextIsDrawnInTheColourInsideItsBoxAndLeavesTheBackground) {
    canvas->setColor(0xFF0000);
    canvas->setOrigin(3, 4);
    // The origin is added to the position: (3, 4) + (2, 1) = (5, 5), the corner used below.
    drawText(*canvas, 2, 1, "Hi!");
    Picture picture = look(*canvas);
    EXPECT_EQ(picture.colors, (std::set<uint32_t>{0, canvas->color() & 0xFFFFFF}));
    EXPECT_GE(picture.inked.left, 5);
    EXPECT_GE(picture.inked.top, 5);
    EXPECT_LE(picture.inked.right, 5 + font->stringWidth("Hi!"));
    EXPECT_LE(picture.inked.bottom, 5 + 12);
}

TEST_P(FontTest, BlackTextIsDrawnAlmostBlack) {
    canvas->setClearColor(0x808080);
    canvas->clear();
    canvas->setColor(0);
    drawText(*canvas, 0, 0, "X");
    // rgb565 has 32 levels of blue, about 8 apart, so 0x10 does not fall to 0 there.
    uint32_t nearBlack = GetParam().toArgb(GetParam().fromArgb(0x000010)) & 0xFFFFFF;
    EXPECT_TRUE(look(*canvas).colors.count(nearBlack));
}

TEST_P(FontTest, TextStartingLeftOfTheViewportKeepsItsPlaces) {
    auto whole = Canvas::create(80, 30, GetParam());
    whole->setFont(font.get());
    drawText(*whole, -5, 2, "abcdefgh");
    // Cutting at 17 must only blank what lies to the left; the letters may not shift to the
    // viewport's edge.
    canvas->setViewport(17, 0, 80, 30);
    drawText(*canvas, -5, 2, "abcdefgh");
    const uint32_t blank = GetParam().toArgb(0);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 80; ++x)
            ASSERT_EQ(canvas->readPixelFast(x, y), x >= 17 ? whole->readPixelFast(x, y) : blank) << x << "," << y;
}

TEST_P(FontTest, TextOutsideTheViewportDrawsNothing) {
    // Just below, just above by the font's height, right, far left, and at the limits of int,
    // where adding a width could overflow.
    for (auto [x, y] : {std::pair{0, 30}, {0, -12}, {80, 0}, {-1000, 0}, {INT32_MAX, INT32_MAX}, {INT32_MIN, 0}})
        drawText(*canvas, x, y, "abc");
    EXPECT_EQ(look(*canvas).colors, std::set<uint32_t>{0});
    EXPECT_EQ(canvas->changeCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Formats, FontTest,
                         ::testing::Values(PixelFormat::rgb565(), PixelFormat::rgb888(), PixelFormat::xrgb8888(),
                                           PixelFormat::argb8888()));

}  // namespace
}  // namespace vexil::graphics
