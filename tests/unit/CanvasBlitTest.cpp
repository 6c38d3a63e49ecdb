// Rectangle copies: overlapping copies within one canvas, colour keys, clipping, formats.
#include <gtest/gtest.h>

#include "graphics/Canvas.h"
#include "tests/unit/CanvasPictures.h"

namespace vexil::graphics {
namespace {

using testing::blankCanvas;
using testing::picture;
using testing::rows;

// Checks Canvas::blit by examining target pixels after each copy. The parameterised tests run at
// 16, 24 and 32 bits, and two plain tests cover sources with an alpha channel. The last argument
// of blit chooses between a solid copy and a keyed one, which leaves the target alone wherever the
// source has its mask colour. Expectations are raw values saved beforehand or text pictures, and a
// picture depends on the target's clear and drawing colours at the moment it is taken.
class CanvasBlit : public ::testing::TestWithParam<PixelFormat> {};

// The depth is enough to name the instances because the three formats differ in it. A second
// format of the same depth would produce a duplicate test name, which the framework rejects.
INSTANTIATE_TEST_SUITE_P(EveryDepth, CanvasBlit,
                         ::testing::Values(PixelFormat::rgb565(), PixelFormat::rgb888(), PixelFormat::xrgb8888()),
                         [](const auto& info) { return "depth" + std::to_string(info.param.depth()); });

// Every pixel a different raw value.
std::vector<uint32_t> fillWithDistinctPixels(Canvas& canvas) {
    std::vector<uint32_t> raw;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            // On the 8 x 8 canvas used here the values run from 1 to 7 * 37 + 7 * 5 + 1 = 295, so
            // they fit 16 bits. They stay distinct because two columns would have to be 37 apart
            // to make up for a row.
            canvas.format().storeRaw(canvas.address(x, y), uint32_t(y * 37 + x * 5 + 1));
            raw.push_back(canvas.format().loadRaw(canvas.address(x, y)));
        }
    }
    return raw;
}

TEST_P(CanvasBlit, SolidCopyWithinOneCanvasReadsTheSourceBeforeOverwritingIt) {
    struct Move {
        int sourceX, sourceY, width, height, x, y;
    };
    // The moves come in opposite pairs: diagonal, sideways within one row, and whole rows up or
    // down. A copy that runs in one fixed direction would overwrite source pixels before reading
    // them in one move of a pair.
    const Move moves[] = {{0, 0, 5, 4, 2, 2}, {2, 2, 5, 4, 0, 0}, {0, 1, 7, 1, 1, 1},
                          {1, 1, 7, 1, 0, 1}, {0, 0, 8, 6, 0, 2}, {0, 2, 8, 6, 0, 0}};
    for (bool solid : {true, false}) {
        for (const Move& m : moves) {
            auto canvas = Canvas::create(8, 8, GetParam());
            const std::vector<uint32_t> before = fillWithDistinctPixels(*canvas);
            // With no pixel keyed out, the keyed copy must give the same result as the solid one,
            // so both share one expectation.
            canvas->setMaskColor(0x00FF00FF);  // no pixel has this colour
            canvas->blit(m.x, m.y, *canvas, m.sourceX, m.sourceY, m.width, m.height, solid);
            for (int y = 0; y < 8; ++y) {
                for (int x = 0; x < 8; ++x) {
                    const bool inside = x >= m.x && x < m.x + m.width && y >= m.y && y < m.y + m.height;
                    // Maps a target pixel back to its source. In the first move, pixel 4,4 comes
                    // from 2,2 and expects before[18]; had 2,2 been overwritten first, it would
                    // hold before[0] instead.
                    const uint32_t expected =
                        inside ? before[(y - m.y + m.sourceY) * 8 + x - m.x + m.sourceX] : before[y * 8 + x];
                    ASSERT_EQ(canvas->format().loadRaw(canvas->address(x, y)), expected)
                        << "pixel " << x << "," << y << " of move from " << m.sourceX << "," << m.sourceY
                        << (solid ? " solid" : " keyed");
                }
            }
        }
    }
}

TEST_P(CanvasBlit, KeyedCopySkipsPixelsOfTheSourceMaskColour) {
    auto source = blankCanvas(4, 4, GetParam());  // black, the default mask colour
    source->line(0, 0, 3, 3);
    source->plot(3, 0);
    auto target = blankCanvas(8, 4, GetParam());
    target->setClearColor(0xFF0000FF);
    target->clear();
    // Changes the colour that picture() prints as '.' without touching the pixels. The blue
    // background therefore shows as '?', which tells skipped pixels in the left half from black
    // ones copied solid in the right half.
    target->setClearColor(0xFF000000);
    target->blit(0, 0, *source, 0, 0, 4, 4, false);
    target->blit(4, 0, *source, 0, 0, 4, 4, true);
    EXPECT_EQ(picture(*target), rows({"#??##..#", "?#??.#..", "??#?..#.", "???#...#"}));
}

TEST_P(CanvasBlit, ClipsTheDestinationToTheViewportAndTheSourceToItsSurface) {
    auto source = blankCanvas(4, 4, GetParam());
    source->rect(0, 0, 4, 4, true);
    source->setHandle(1, 1);

    auto target = blankCanvas(8, 8, GetParam());
    target->setViewport(2, 2, 4, 4);
    // The copy would cover 0 to 3 on both axes, and the viewport starts at 2, so a 2 x 2 block
    // remains.
    target->blit(1, 1, *source, 0, 0, 4, 4, true);  // corner at 0, 0 after the handle
    EXPECT_EQ(picture(*target),
              rows({"........", "........", "..##....", "..##....", "........", "........", "........", "........"}));

    target = blankCanvas(8, 8, GetParam());
    target->setOrigin(1, 0);
    // Origin and source handle still apply: x is 0 + 1 - 1 = 0 and y is 5 - 1 = 4. The two missing
    // source columns push the visible part to x = 2, and source rows 2 and 3 land on rows 4 and 5.
    target->blit(0, 5, *source, -2, 2, 100, 100, true);  // source starts 2 left of its surface
    EXPECT_EQ(picture(*target),
              rows({"........", "........", "........", "........", "..####..", "..####..", "........", "........"}));
}

TEST(CanvasBlitFormats, CopiesBetweenFormatsConvertThroughArgb) {
    auto source = Canvas::create(2, 1, PixelFormat::argb8888());
    source->writePixel(0, 0, 0xFFFF0000);
    source->writePixel(1, 0, 0x00000000);  // the mask colour, alpha included
    auto target = Canvas::create(2, 1, PixelFormat::rgb565());
    target->setClearColor(0xFF00FF00);
    target->clear();
    target->blit(0, 0, *source, 0, 0, 2, 1, false);
    // Full red keeps its top five bits, 31, and 31 << 11 is 0xF800.
    EXPECT_EQ(target->format().loadRaw(target->address(0, 0)), 0xF800u);
    EXPECT_EQ(target->format().loadRaw(target->address(1, 0)), 0x07E0u);
}

TEST(CanvasBlitFormats, ColourKeysCompareColourBitsOnly) {
    // An opaque black pixel of an alpha format is keyed by the default mask colour 0.
    auto source = Canvas::create(2, 1, PixelFormat::argb8888());
    source->writePixel(0, 0, 0xFF000000);
    // One step of blue is enough to differ from the key, so this pixel is copied.
    source->writePixel(1, 0, 0xFF000001);
    auto target = Canvas::create(2, 1, PixelFormat::argb8888());
    target->setClearColor(0xFFFFFFFF);
    target->clear();
    target->blit(0, 0, *source, 0, 0, 2, 1, false);
    EXPECT_EQ(target->readPixelFast(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(target->readPixelFast(1, 0), 0xFF000001u);
}

}  // namespace
}  // namespace vexil::graphics
