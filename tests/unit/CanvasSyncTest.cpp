// The sync point between canvases and their GPU copies: uploads only when the canvas is newer,
// readbacks only when the GPU is, in both 16- and 32-bit display formats.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "graphics/GraphicsDriver.h"
#include "graphics/gl/CanvasTexture.h"
#include "graphics/gl/Context.h"
#include "graphics/gl/Gl.h"
#include "graphics/gl/Objects.h"
#include "host/Debugger.h"
#include "tests/support/TransferCounter.h"

namespace vexil::graphics {
namespace {

using gl::CanvasTexture;

using test_support::Counts;
using test_support::TransferCounter;

// Fills the canvas's texture with `argb` on the GPU, through a framebuffer, as a render does.
void drawOnGpu(gl::Context& context, Canvas& canvas, CanvasTexture& texture, uint32_t argb) {
    gl::Framebuffer framebuffer = gl::Framebuffer::make();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.name());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.name(), 0);
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glClearColor(float((argb >> 16) & 0xFF) / 255, float((argb >> 8) & 0xFF) / 255, float(argb & 0xFF) / 255, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    framebuffer.reset();
    context.restoreBaseline();
    texture.drawnOnGpu(canvas, canvas.fullRect());
}

TEST(CanvasSync, TransfersHappenOnlyWhenTheOtherSideIsNewer) {
    DefaultDebugger debugger;
    auto window = AppWindow::create("", &debugger);
    ASSERT_TRUE(window);
    for (int depth : {16, 32}) {
        SCOPED_TRACE(depth);
        auto display = GraphicsDriver::open(*window, {64, 48, depth, DisplayState::Windowed, false});
        ASSERT_TRUE(display);
        gl::Context* context = display->glContext();
        if (!context) GTEST_SKIP() << "the video driver has no OpenGL context";
        Canvas& canvas = *display->canvas(display->createCanvas(8, 6, 0));
        const auto exact = [&](uint32_t argb) { return canvas.format().toArgb(canvas.format().fromArgb(argb)); };
        TransferCounter transfers;

        CanvasTexture* texture = &CanvasTexture::upToDate(canvas);
        EXPECT_EQ(transfers(), Counts(1, 0)) << "first use";
        CanvasTexture::upToDate(canvas);
        canvas.syncForCpu();
        EXPECT_EQ(transfers(), Counts(0, 0)) << "in step both ways";
        canvas.plot(1, 1);
        EXPECT_EQ(&CanvasTexture::upToDate(canvas), texture);
        EXPECT_EQ(transfers(), Counts(1, 0)) << "drawn on the CPU";

        drawOnGpu(*context, canvas, *texture, 0xFFFF0000);
        CanvasTexture::upToDate(canvas);
        EXPECT_EQ(transfers(), Counts(0, 0)) << "the GPU's pixels are not overwritten";
        EXPECT_EQ(canvas.readPixel(3, 2), exact(0xFFFF0000));
        EXPECT_EQ(transfers(), Counts(0, 1)) << "read on the CPU: the pixel";
        canvas.syncForCpu();
        EXPECT_EQ(transfers(), Counts(0, 1)) << "then the whole";
        CanvasTexture::upToDate(canvas);
        EXPECT_EQ(transfers(), Counts(0, 0)) << "in step after the readback";

        // Drawing on the CPU after a render keeps the render around what it draws and sends up
        // only the areas it drew into. At 16 bits it reads those areas back first; at 32 bits it
        // reads nothing, and only the pixels it wrote are put over the render.
        const bool drawsOver = depth == 32;
        drawOnGpu(*context, canvas, *texture, 0xFF00FF00);
        canvas.setColor(0xFF0000FF);
        transfers.pixels();
        canvas.plot(0, 0);
        canvas.rect(2, 1, 3, 3, false);
        EXPECT_EQ(transfers(), Counts(0, drawsOver ? 0 : 2));
        EXPECT_EQ(transfers.pixels(), Counts(0, drawsOver ? 0 : 1 + 9));
        CanvasTexture::upToDate(canvas);
        EXPECT_EQ(transfers(), Counts(1, 0));
        EXPECT_EQ(transfers.pixels(), Counts(1 + 9, 0));
        canvas.lock();
        EXPECT_EQ(transfers(), Counts(0, 1)) << "the whole canvas for raw access";
        EXPECT_EQ(canvas.readPixelFast(0, 0), exact(0xFF0000FF));
        EXPECT_EQ(canvas.readPixelFast(3, 2), exact(0xFF00FF00)) << "inside the outline";
        EXPECT_EQ(canvas.readPixelFast(4, 2), exact(0xFF0000FF));
        EXPECT_EQ(canvas.readPixelFast(5, 5), exact(0xFF00FF00));
        canvas.unlock();
        CanvasTexture::upToDate(canvas);
        EXPECT_EQ(transfers(), Counts(0, 0)) << "in step";

        // Drawings over one another and reads among them keep every pixel: a colour-keyed copy
        // from another canvas (as text draws), a plot inside its area, reads of what each wrote
        // and of what the copy left.
        Canvas& sprite = *display->canvas(display->createCanvas(2, 2, 0));
        sprite.setColor(0xFFFF0000);
        sprite.plot(0, 0);
        drawOnGpu(*context, canvas, *texture, 0xFF00FF00);
        canvas.blit(1, 1, sprite, 0, 0, 2, 2, false);
        canvas.setColor(0xFF0000FF);
        canvas.plot(2, 2);
        EXPECT_EQ(canvas.readPixel(2, 1), exact(0xFF00FF00));
        EXPECT_EQ(canvas.readPixel(1, 1), exact(0xFFFF0000));
        EXPECT_EQ(canvas.readPixel(2, 2), exact(0xFF0000FF));
        canvas.lock();
        EXPECT_EQ(canvas.readPixelFast(1, 2), exact(0xFF00FF00));
        EXPECT_EQ(canvas.readPixelFast(0, 0), exact(0xFF00FF00));
        canvas.unlock();
        CanvasTexture::upToDate(canvas);
        transfers();

        // Many small reads, or one over half the canvas, bring the whole canvas back at once.
        drawOnGpu(*context, canvas, *texture, 0xFF00FF00);
        transfers.pixels();
        for (int i = 0; i < 9; ++i) canvas.plot(i % 8, 2 + i / 8);
        canvas.plot(7, 5);
        // The plotted pixels go up before the whole comes back.
        EXPECT_EQ(transfers(), Counts(1, drawsOver ? 1 : 9));
        EXPECT_EQ(transfers.pixels(), Counts(8, drawsOver ? 48 : 8 + 48));
        drawOnGpu(*context, canvas, *texture, 0xFF00FF00);
        canvas.rect(0, 0, 8, 4, false);
        EXPECT_EQ(transfers(), Counts(0, drawsOver ? 0 : 1));
        EXPECT_EQ(transfers.pixels(), Counts(0, drawsOver ? 0 : 48));

        // Drawing that covers its area without reading it brings nothing back: a solid rectangle,
        // a solid copy, a clear of the whole canvas.
        drawOnGpu(*context, canvas, *texture, 0xFF00FF00);
        canvas.setColor(0xFF0000FF);
        canvas.rect(1, 1, 2, 2, true);
        canvas.blit(4, 1, canvas, 1, 1, 2, 2, true);
        EXPECT_EQ(transfers(), Counts(0, 0));
        CanvasTexture::upToDate(canvas);
        EXPECT_EQ(transfers.pixels(), Counts(4 + 4, 0));
        canvas.lock();
        EXPECT_EQ(canvas.readPixelFast(2, 2), exact(0xFF0000FF));
        EXPECT_EQ(canvas.readPixelFast(5, 2), exact(0xFF0000FF));
        EXPECT_EQ(canvas.readPixelFast(3, 3), exact(0xFF00FF00));
        canvas.unlock();
        drawOnGpu(*context, canvas, *texture, 0xFF00FF00);
        canvas.setClearColor(0xFF102030);
        canvas.clear();
        EXPECT_EQ(transfers(), Counts(1, 1)) << "only the lock's readback";
        EXPECT_EQ(canvas.readPixel(7, 5), exact(0xFF102030));
        EXPECT_EQ(transfers(), Counts(0, 0));
        canvas.setClearColor(0xFF000000);

        // Outside readers come through the sync point too.
        drawOnGpu(*context, canvas, *texture, 0xFF204080);
        const std::string path = testing::TempDir() + "/canvas-sync.bmp";
        ASSERT_TRUE(saveBmp(canvas, path));
        EXPECT_EQ(transfers(), Counts(0, 1)) << "SaveBuffer";
        EXPECT_EQ(canvas.readPixelFast(7, 5), exact(0xFF204080));
        if (depth == 32) {
            EXPECT_EQ(canvas.pixels()[3], 0) << "the unused byte stays as the CPU writes it";
        }
        std::remove(path.c_str());
        context->restoreBaseline();
        EXPECT_EQ(context->baselineDepartures(), std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace vexil::graphics
