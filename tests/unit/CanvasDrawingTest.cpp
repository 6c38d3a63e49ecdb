// Lines, rectangles, ovals and clears, pixel for pixel on every depth.
#include <gtest/gtest.h>

#include <climits>

#include "graphics/Canvas.h"
#include "tests/unit/CanvasPictures.h"

namespace vexil::graphics {
namespace {

using testing::blankCanvas;
using testing::picture;
using testing::rows;

// Checks lines, rectangles, ovals and clears by drawing on small canvases and comparing them with
// text pictures, once for each of six pixel formats. Most tests take a new black canvas from
// canvas(), set origin and viewport, draw in white and compare the whole surface, so a stray pixel
// outside the shape fails as well as a missing one. Coordinates are moved by the origin first and
// then clipped to the viewport, which is given in surface coordinates. The last test gives up
// exact shapes and sweeps extreme arguments, checking just that the border around the viewport
// stays clear.
class CanvasDrawing : public ::testing::TestWithParam<PixelFormat> {
protected:
    std::unique_ptr<Canvas> canvas(int width = 8, int height = 8) { return blankCanvas(width, height, GetParam()); }
};

INSTANTIATE_TEST_SUITE_P(EveryFormat, CanvasDrawing,
                         ::testing::Values(PixelFormat::rgb565(), PixelFormat::xrgb1555(), PixelFormat::argb4444(),
                                           PixelFormat::rgb888(), PixelFormat::xrgb8888(), PixelFormat::argb8888()),
                         [](const auto& info) {
                             const PixelFormat& f = info.param;
                             // Depth alone would repeat: three of the formats have 16 bits and two
                             // have 32. The green width separates the 16-bit ones (6, 5 and 4) and
                             // the alpha width the 32-bit ones, as test names must be unique.
                             return "depth" + std::to_string(f.depth()) + "_green" + std::to_string(f.green().width) +
                                    "_alpha" + std::to_string(f.alpha().width);
                         });

struct LineCase {
    int x1, y1, x2, y2;
    std::vector<std::string> expected;  // the top rows; the rest stay clear
};

TEST_P(CanvasDrawing, LinesInEveryOctantStepFromTheFirstEndPoint) {
    // Direction matters, so the same segment appears from both ends. From 0,0 to 6,3 row 1 has
    // columns 1 and 2, but drawn from 6,3 it has columns 2 and 3. An implementation that swaps the
    // end points to simplify its loop would fail here.
    const LineCase cases[] = {
        {0, 0, 6, 3, {"#.......", ".##.....", "...##...", ".....##."}},
        {6, 3, 0, 0, {"##......", "..##....", "....##..", "......#."}},
        {6, 0, 0, 3, {"......#.", "....##..", "..##....", "##......"}},
        {0, 7, 6, 4, {"........", "........", "........", "........", ".....##.", "...##...", ".##.....", "#......."}},
        {0, 0, 3, 6, {"#.......", ".#......", ".#......", "..#.....", "..#.....", "...#....", "...#...."}},
        {3, 6, 0, 0, {"#.......", "#.......", ".#......", ".#......", "..#.....", "..#.....", "...#...."}},
        {6, 0, 3, 6, {"......#.", ".....#..", ".....#..", "....#...", "....#...", "...#....", "...#...."}},
        {0, 6, 3, 0, {"...#....", "...#....", "..#.....", "..#.....", ".#......", ".#......", "#......."}},
        {0, 7, 7, 0, {".......#", "......#.", ".....#..", "....#...", "...#....", "..#.....", ".#......", "#......."}},
    };
    for (const LineCase& c : cases) {
        auto target = canvas();
        target->line(c.x1, c.y1, c.x2, c.y2);
        std::vector<std::string> expected = c.expected;
        // Pads the short pictures with clear rows to the canvas height, so pixels below the listed
        // rows are checked too.
        expected.resize(8, "........");
        EXPECT_EQ(picture(*target), rows(expected)) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
    }
}

TEST_P(CanvasDrawing, LinesAreClippedToTheViewportAndShiftedByTheOrigin) {
    auto target = canvas();
    target->setOrigin(2, 1);
    target->setViewport(1, 1, 6, 6);
    // Row 2 plus the origin's 1 is row 3, and the viewport keeps columns 1 to 6 of it.
    target->line(-100, 2, 100, 2);
    target->line(1, 5, 1, 5);  // one pixel, at the point plus the origin
    EXPECT_EQ(picture(*target),
              rows({"........", "........", "........", ".######.", "........", "........", "...#....", "........"}));

    // End points at the limits of 32-bit coordinates.
    target = canvas();
    target->setOrigin(3, 0);
    // The line spans 2^32 - 1 in each direction, more than a 32-bit int holds, so its steps have
    // to be computed in something wider. It must still pass exactly through the diagonal, moved 3
    // to the right by the origin.
    target->line(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    EXPECT_EQ(picture(*target),
              rows({"...#....", "....#...", ".....#..", "......#.", ".......#", "........", "........", "........"}));
}

TEST_P(CanvasDrawing, RectanglesFilledAndOutlined) {
    auto target = canvas();
    target->setOrigin(1, 1);
    target->setViewport(2, 0, 6, 8);
    // The outline covers columns 1 to 5 and rows 1 to 4. Clipping at column 2 removes the left
    // side without drawing a new one along the cut, so rows 2 and 3 keep just the pixel at column
    // 5.
    target->rect(0, 0, 5, 4, false);     // left strip falls outside the viewport
    target->rect(-10, 5, 100, 2, true);  // clipped on both sides
    target->rect(0, 0, 0, 5, true);      // no width: nothing
    target->rect(0, 0, 5, -1, false);    // negative height: nothing
    EXPECT_EQ(picture(*target),
              rows({"........", "..####..", ".....#..", ".....#..", "..####..", "........", "..######", "..######"}));

    target = canvas();
    // A one-pixel-wide outline is a single column of three pixels, and a 2 x 2 outline has no
    // interior left to be clear.
    target->rect(3, 0, 1, 3, false);  // left and right strips coincide
    target->rect(5, 5, 2, 2, false);
    EXPECT_EQ(picture(*target),
              rows({"...#....", "...#....", "...#....", "........", "........", ".....##.", ".....##.", "........"}));
}

TEST_P(CanvasDrawing, OvalsSolidAndOutlined) {
    auto target = canvas();
    // The oval fills its 8 x 8 box and touches all four sides, with four pixels in the first and
    // last rows.
    target->oval(0, 0, 8, 8, true);
    EXPECT_EQ(picture(*target),
              rows({"..####..", ".######.", "########", "########", "########", "########", ".######.", "..####.."}));

    target = canvas();
    target->oval(0, 0, 8, 8, false);
    EXPECT_EQ(picture(*target),
              rows({"..####..", ".#....#.", "#......#", "#......#", "#......#", "#......#", ".#....#.", "..####.."}));

    target = canvas();
    target->setOrigin(2, 2);
    // The origin moves the box to columns and rows 2 to 5, and the small oval loses just its four
    // corner pixels.
    target->oval(0, 0, 4, 4, true);
    EXPECT_EQ(picture(*target),
              rows({"........", "........", "...##...", "..####..", "..####..", "...##...", "........", "........"}));
}

TEST_P(CanvasDrawing, OvalOutlineClippedAtTheBottomStartsOneRowBelowTheViewport) {
    auto target = canvas();
    target->setViewport(0, 0, 8, 5);
    // Row 4 shows the two side pixels and nothing between them: the outline stays open where the
    // viewport cuts it. The same holds below for a viewport that cuts off the top three rows.
    target->oval(0, 0, 8, 8, false);
    EXPECT_EQ(picture(*target),
              rows({"..####..", ".#....#.", "#......#", "#......#", "#......#", "........", "........", "........"}));

    target = canvas();
    target->setViewport(0, 3, 8, 5);
    target->oval(0, 0, 8, 8, false);
    EXPECT_EQ(picture(*target),
              rows({"........", "........", "........", "#......#", "#......#", "#......#", ".#....#.", "..####.."}));
}

TEST_P(CanvasDrawing, ClearFillsTheViewportAndAnEmptyViewportStopsAllDrawing) {
    auto target = canvas();
    target->setClearColor(0xFFFFFFFF);
    // The arguments are position and size, so the clear reaches columns 1 to 3 and rows 2 to 3.
    // White is also the drawing colour, which is why the cleared area prints as '#'.
    target->setViewport(1, 2, 3, 2);
    target->clear();
    target->setClearColor(0xFF000000);  // back to the picture's '.'
    EXPECT_EQ(picture(*target),
              rows({"........", "........", ".###....", ".###....", "........", "........", "........", "........"}));

    target = canvas();
    target->setViewport(20, 20, 5, 5);
    EXPECT_TRUE(target->viewport().empty());
    // Read after setViewport(), so the comparison at the end covers the drawing calls alone. With
    // nothing visible to draw on, none of them may move the counter.
    const uint32_t before = target->changeCount();
    target->clear();
    target->plot(0, 0);
    target->line(0, 0, 7, 7);
    target->rect(0, 0, 8, 8, true);
    target->oval(0, 0, 8, 8, true);
    target->writePixel(1, 1, 0xFFFFFFFF);
    target->blit(0, 0, *target, 0, 0, 8, 8, true);
    EXPECT_EQ(picture(*target), rows(std::vector<std::string>(8, "........")));
    EXPECT_EQ(target->changeCount(), before);
}

// Extreme coordinates and sizes never reach pixels outside the viewport.
TEST_P(CanvasDrawing, ExtremeArgumentsStayInsideTheViewport) {
    const int values[] = {INT_MIN, INT_MIN + 1, -100000, -1, 0, 3, 7, 100000, INT_MAX - 1, INT_MAX};
    auto target = canvas();
    auto source = canvas(4, 4);
    source->rect(0, 0, 4, 4, true);
    target->setViewport(2, 2, 4, 4);
    for (int a : values) {
        for (int b : values) {
            // Keeps a small origin in play so that adding it passes the integer limits: INT_MAX %
            // 5 is 2, and INT_MAX + 2 no longer fits an int. The remainders also vary the offset
            // from pair to pair.
            target->setOrigin(a % 5, b % 3);
            target->plot(a, b);
            target->line(a, b, b, a);
            target->line(a, 3, b, 4);
            target->rect(a, b, b, a, true);
            target->rect(a, 3, b, 2, false);
            target->oval(a, b, b, a, true);
            target->oval(3, a, 4, b, false);
            target->oval(a, 2, b, 3, false);
            target->writePixel(a, b, 0xFFFFFFFF);
            // The results of the reads are dropped; what counts is that they return for
            // coordinates far outside the surface.
            target->readPixel(a, b);
            target->readPixelFast(a, b);
            target->blit(a, b, *source, b, a, a, b, true);
            target->blit(a, 2, *source, 0, b, 4, a, false);
            target->copyPixel(a, b, *source, b, a);
        }
    }
    const std::string drawn = picture(*target);
    // A picture row is eight characters and a newline, so the first 18 characters are rows 0 and
    // 1, and those from 6 * 9 = 54 are rows 6 and 7.
    EXPECT_EQ(drawn.substr(0, 18), "........\n........\n");
    EXPECT_EQ(drawn.substr(6 * 9), "........\n........\n");
    // Beside the viewport, columns 0, 1, 6 and 7 must be clear. Columns 2 to 5 are left unchecked,
    // since many shapes have been drawn over each other there.
    for (int row = 2; row < 6; ++row) {
        EXPECT_EQ(drawn[row * 9 + 0], '.');
        EXPECT_EQ(drawn[row * 9 + 1], '.');
        EXPECT_EQ(drawn[row * 9 + 6], '.');
        EXPECT_EQ(drawn[row * 9 + 7], '.');
    }
}

}  // namespace
}  // namespace vexil::graphics
