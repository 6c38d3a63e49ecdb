// A rendered frame between the scene and the display: the render stays on the GPU until the CPU
// needs it, Flip shows it from there, and both ways give the same picture.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "graphics/GraphicsDriver.h"
#include "graphics/gl/CanvasTexture.h"
#include "graphics/gl/Context.h"
#include "graphics/gl/Gl.h"
#include "graphics/scene/Scene.h"
#include "graphics/texture/Brush.h"
#include "host/Debugger.h"
#include "tests/support/TransferCounter.h"

namespace vexil::graphics {
namespace {

using gl::CanvasTexture;
using test_support::Counts;
using test_support::TransferCounter;

constexpr int kWidth = 48, kHeight = 32;

class SceneFrameTest : public testing::Test {
protected:
    // False (and the test skipped) where the context can't render a scene.
    bool open(DisplayState state, int depth = 32, int width = kWidth, int height = kHeight) {
        window = AppWindow::create("", &debugger);
        if (!window) return false;
        display = GraphicsDriver::open(*window, {width, height, depth, state, false});
        if (!display || !display->glContext() || !display->createScene()) return false;
        quad = std::make_unique<scene::VertexBuffer>(3);
        const float corners[3][2] = {{-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}};
        for (int i = 0; i < 3; ++i)
            quad->vertices()[size_t(i)] = {corners[i][0], corners[i][1], 10, 0, 0, -1, 0xFFFFFFFF, 0, 0, 0, 0};
        quad->indices() = {0, 1, 2};
        quad->changed();
        return true;
    }
    void TearDown() override {
        quad.reset();
        display.reset();
        window.reset();
    }

    // 2D on the back buffer, then a camera over part of it: a cleared viewport and a triangle.
    void renderFrame(uint32_t background) {
        Canvas& back = display->back();
        back.setColor(background);
        back.rect(0, 0, kWidth, kHeight, true);
        scene::SceneDriver& driver = display->scene()->driver();
        driver.beginScene(back);
        driver.setViewport(8, 4, 32, 24);
        driver.clear(true, 1, 0, 0, true);
        driver.setProjection(true, 0, 100, 2, 2);
        driver.setFog(0, 0, 0, 0, 0, 100);
        driver.setViewMatrix(scene::Matrix4{});
        driver.setCullReversed(false);
        driver.setZMode(0);
        driver.setWorldMatrix(nullptr);
        texture::Brush brush;
        brush.setFx(texture::fx::kFullBright | texture::fx::kDoubleSided);
        driver.setRenderState(brush.renderState());
        driver.draw(*quad, 0, 3, 0, 1);
        driver.endScene();
    }

    // What framebuffer 0 shows of the display, top row first.
    std::vector<uint32_t> picture() {
        int clientWidth = 0, clientHeight = 0;
        display->glContext()->drawableSize(clientWidth, clientHeight);
        std::vector<uint32_t> bottomUp(size_t(kWidth) * kHeight), rows(bottomUp.size());
        glReadPixels(0, clientHeight - kHeight, kWidth, kHeight, GL_BGRA, GL_UNSIGNED_BYTE, bottomUp.data());
        for (int y = 0; y < kHeight; ++y)
            std::copy_n(&bottomUp[size_t(kHeight - 1 - y) * kWidth], kWidth, &rows[size_t(y) * kWidth]);
        for (uint32_t& pixel : rows) pixel &= 0xFFFFFF;
        return rows;
    }
    // The front buffer as the CPU sees it.
    std::vector<uint32_t> canvasPicture() {
        Canvas& front = display->front();
        front.syncForCpu();
        std::vector<uint32_t> rows;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) rows.push_back(front.readPixelFast(x, y) & 0xFFFFFF);
        return rows;
    }

    // A colour as the display's format keeps it.
    uint32_t exact(uint32_t rgb) {
        const PixelFormat& format = display->back().format();
        return format.toArgb(format.fromArgb(0xFF000000 | rgb)) & 0xFFFFFF;
    }

    DefaultDebugger debugger;
    std::unique_ptr<AppWindow> window;
    std::unique_ptr<GraphicsDriver> display;
    std::unique_ptr<scene::VertexBuffer> quad;
};

TEST_F(SceneFrameTest, FlipShowsTheRenderFromTheGpuAndAs2DOnTopLeavesIt) {
    for (int depth : {16, 32}) {
        SCOPED_TRACE(depth);
        if (!open(DisplayState::Windowed, depth)) GTEST_SKIP() << "no OpenGL context that can render a scene";
        TransferCounter transfers;

        renderFrame(0xFF00FF00);
        EXPECT_EQ(transfers(), Counts(1, 0)) << "the 2D before the render goes up";
        display->flip(false);
        EXPECT_EQ(transfers(), Counts(0, 0)) << "flipped straight from the GPU";
        const std::vector<uint32_t> direct = picture();
        EXPECT_EQ(direct, canvasPicture());
        EXPECT_EQ(transfers(), Counts(0, 1)) << "read back once, when the CPU asked";
        Canvas& back = display->back();
        EXPECT_EQ(back.readPixel(2, 2) & 0xFFFFFF, exact(0x00FF00)) << "2D outside the camera stays";
        EXPECT_EQ(back.readPixel(10, 6) & 0xFFFFFF, exact(0xFF0000)) << "the camera's clear";
        EXPECT_EQ(back.readPixel(28, 12) & 0xFFFFFF, exact(0xFFFFFF)) << "the triangle";
        EXPECT_EQ(transfers(), Counts(0, 0));

        // The same frame with 2D on top: the solid rectangle covers its area and reads nothing,
        // the plot reads back its pixel (at 32 bits nothing: it is put over the render), and one
        // upload sends both areas for the flip.
        transfers.pixels();
        renderFrame(0xFF00FF00);
        back.setColor(0xFF0000FF);
        back.rect(20, 14, 6, 4, true);
        back.plot(30, 20);
        display->flip(false);
        EXPECT_EQ(transfers(), Counts(2, depth == 32 ? 0 : 1));
        EXPECT_EQ(transfers.pixels().second, uint64_t(depth == 32 ? 0 : 1));
        std::vector<uint32_t> expected = direct;
        for (int y = 14; y < 18; ++y)
            for (int x = 20; x < 26; ++x) expected[size_t(y) * kWidth + x] = exact(0x0000FF);
        expected[size_t(20) * kWidth + 30] = exact(0x0000FF);
        EXPECT_EQ(picture(), expected);
        EXPECT_EQ(canvasPicture(), expected);
        EXPECT_EQ(transfers(), Counts(0, 1)) << "the rest of the render, when the CPU asked";
        EXPECT_EQ(display->glContext()->baselineDepartures(), std::vector<std::string>{});
        TearDown();
    }
}

TEST_F(SceneFrameTest, ARenderOfTheWindowsSizeGoesStraightIntoTheWindowAndFlipsByASwap) {
    // The start-up window's size, which the drawable keeps on every video driver.
    constexpr int kWindowWidth = 400, kWindowHeight = 300;
    if (!open(DisplayState::Windowed, 32, kWindowWidth, kWindowHeight))
        GTEST_SKIP() << "no OpenGL context that can render a scene";
    int clientWidth = 0, clientHeight = 0;
    display->glContext()->drawableSize(clientWidth, clientHeight);
    if (clientWidth != kWindowWidth || clientHeight != kWindowHeight) GTEST_SKIP() << "the drawable has another size";
    TransferCounter transfers;

    renderFrame(0xFF00FF00);
    const auto* copy = static_cast<CanvasTexture*>(display->front().gpuCopy());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(CanvasTexture::windowHolder(), copy) << "the render is in the window's back buffer";
    EXPECT_EQ(transfers(), Counts(1, 0)) << "the 2D before the render goes up (and into the window)";
    display->flip(false);
    EXPECT_EQ(transfers(), Counts(0, 0));
    EXPECT_EQ(CanvasTexture::windowHolder(), copy) << "flipped by a swap, the texture never used";
    const std::vector<uint32_t> shown = picture();
    EXPECT_EQ(shown, canvasPicture()) << "the canvas takes the window's pixels";
    EXPECT_EQ(transfers(), Counts(0, 1));
    EXPECT_EQ(CanvasTexture::windowHolder(), nullptr);
    Canvas& back = display->back();
    EXPECT_EQ(back.readPixel(2, 2) & 0xFFFFFF, 0x00FF00u) << "2D outside the camera stays";
    EXPECT_EQ(back.readPixel(10, 6) & 0xFFFFFF, 0xFF0000u) << "the camera's clear";
    EXPECT_EQ(back.readPixel(28, 12) & 0xFFFFFF, 0xFFFFFFu) << "the triangle";

    // 2D over the next render: the flip puts its pixels over the render in the window.
    renderFrame(0xFF00FF00);
    back.setColor(0xFF0000FF);
    back.rect(20, 14, 6, 4, true);
    back.plot(30, 20);
    display->flip(false);
    EXPECT_EQ(CanvasTexture::windowHolder(), copy) << "the 2D went over the render in the window";
    std::vector<uint32_t> expected = shown;
    for (int y = 14; y < 18; ++y)
        for (int x = 20; x < 26; ++x) expected[size_t(y) * kWidth + x] = 0x0000FF;
    expected[size_t(20) * kWidth + 30] = 0x0000FF;
    EXPECT_EQ(picture(), expected);
    EXPECT_EQ(canvasPicture(), expected);
    EXPECT_EQ(display->glContext()->baselineDepartures(), std::vector<std::string>{});
}

TEST_F(SceneFrameTest, AFullScreenFlipTakesTheRenderToTheFrontWithoutAReadback) {
    if (!open(DisplayState::FullScreen)) GTEST_SKIP() << "no OpenGL context that can render a scene";
    TransferCounter transfers;
    renderFrame(0xFF00FF00);
    display->flip(false);
    EXPECT_EQ(transfers(), Counts(1, 0)) << "only the 2D before the render moved";
    EXPECT_EQ(display->front().readPixel(10, 6) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(display->front().readPixel(2, 2) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(transfers(), Counts(0, 2)) << "each pixel asked for";
    // The old front, now the back buffer, is in step with its texture: rendering again
    // uploads only the new 2D.
    renderFrame(0xFF0000FF);
    display->flip(false);
    EXPECT_EQ(transfers(), Counts(1, 0));
    EXPECT_EQ(display->front().readPixel(2, 2) & 0xFFFFFF, 0x0000FFu);
}

}  // namespace
}  // namespace vexil::graphics
