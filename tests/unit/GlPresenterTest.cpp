// The presenter over the GL layer: exact pictures from every display depth, whatever state
// another user of the context left behind, and the baseline state left after it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/GlPresenter.h"
#include "graphics/GraphicsDriver.h"
#include "graphics/gl/Context.h"
#include "graphics/gl/Gl.h"
#include "graphics/gl/Objects.h"
#include "graphics/gl/Program.h"
#include "host/Debugger.h"

namespace vexil::graphics {
namespace {

// Rows of 48 four-byte pixels take 192 bytes, a multiple of the default pack alignment of 4, so
// glReadPixels adds no padding between them.
constexpr int kWidth = 48, kHeight = 32;

class GlPresenterTest : public testing::Test {
protected:
    // The ASSERT and GTEST_SKIP macros return from this function alone, not from the test that
    // called it, so the tests look at gl before they go on.
    void open(int depth) {
        window = AppWindow::create("", &debugger);
        ASSERT_TRUE(window);
        driver = GraphicsDriver::open(*window, {kWidth, kHeight, depth, DisplayState::Windowed, false});
        ASSERT_TRUE(driver);
        if (!driver->glContext()) GTEST_SKIP() << "the video driver has no OpenGL context";
        gl = driver->glContext();
        Canvas& canvas = driver->front();
        const uint32_t colors[] = {0xFF102030, 0xFFF0E0D0, 0xFF00FF00, 0xFF8040C0};
        // The blocks are 5 x 3, and the XOR makes pixels inside a block differ too, so a picture
        // shifted by one pixel does not match. At x = 5, y = 3 the index is 2 and 0xFF00FF00 ^ 43
        // gives 0xFF00FF2B.
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) canvas.writePixelFast(x, y, colors[(x / 5 + y / 3) % 4] ^ (x * 8 + y));
    }
    // The driver was opened on the window, so it goes first. The depth loop also calls this by
    // hand; the framework's later call then finds empty pointers, which reset() accepts.
    void TearDown() override {
        driver.reset();
        window.reset();
    }

    // What framebuffer 0 shows of the canvas's area, top row first, as ARGB.
    std::vector<uint32_t> picture() {
        std::vector<uint32_t> rows(size_t(kWidth) * kHeight);
        int clientWidth = 0, clientHeight = 0;
        gl->drawableSize(clientWidth, clientHeight);
        std::vector<uint32_t> bottomUp(size_t(kWidth) * kHeight);
        // GL counts rows from the bottom, while the canvas sits at the top of the client area.
        // With a client height of 100, the read covers GL rows 68 to 99, and the loop below turns
        // them over: row 0 comes from row 31 of bottomUp.
        glReadPixels(0, clientHeight - kHeight, kWidth, kHeight, GL_BGRA, GL_UNSIGNED_BYTE, bottomUp.data());
        for (int y = 0; y < kHeight; ++y)
            std::copy_n(&bottomUp[size_t(kHeight - 1 - y) * kWidth], kWidth, &rows[size_t(y) * kWidth]);
        return rows;
    }
    std::vector<uint32_t> canvasPicture() {
        std::vector<uint32_t> rows;
        // The expected values are read back from the canvas, not recomputed, so they are what it
        // holds at its own depth. Alpha is forced to 255 to compare with the framebuffer's opaque
        // pixels.
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) rows.push_back(0xFF000000 | driver->front().readPixelFast(x, y));
        return rows;
    }

    DefaultDebugger debugger;
    std::unique_ptr<AppWindow> window;
    std::unique_ptr<GraphicsDriver> driver;
    // Borrowed from the driver, which must outlive its use; null until open() has found a context.
    gl::Context* gl = nullptr;
};

TEST_F(GlPresenterTest, EveryDepthShowsTheCanvasExactlyAndLeavesTheBaseline) {
    for (int depth : {16, 24, 32}) {
        SCOPED_TRACE(depth);
        open(depth);
        if (!gl) return;
        // Checked before present() as well, so that a departure found afterwards is known to come
        // from presenting.
        EXPECT_EQ(gl->baselineDepartures(), std::vector<std::string>{});
        driver->present();
        EXPECT_EQ(picture(), canvasPicture());
        EXPECT_EQ(gl->baselineDepartures(), std::vector<std::string>{});
        TearDown();
    }
}

TEST_F(GlPresenterTest, StateLeftByAnotherUserDoesNotReachThePicture) {
    open(32);
    if (!gl) return;
    driver->present();
    const std::vector<uint32_t> expected = picture();
    // Ties the reference picture to the canvas first; otherwise the comparison at the end could
    // pass on two equally wrong pictures.
    ASSERT_EQ(expected, canvasPicture());

    // A careless scene: fixed-function lighting, fog, alpha test and a tint, culling and
    // depth and stencil tests that drop everything, a framebuffer, a program, buffers and
    // textures bound, pixel storage that skips rows.
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_FOG);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_NEVER, 0);
    glColor4f(1, 0, 0, 0.5f);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_BLEND);
    glEnable(GL_CULL_FACE);
    // Several of these settings suffice alone to lose the picture: culling both faces drops all
    // filled polygons, and a GL_NEVER alpha, depth or stencil test rejects each fragment.
    glCullFace(GL_FRONT_AND_BACK);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_NEVER);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_NEVER, 0, 0);
    glEnable(GL_BLEND);
    // Source factor zero and destination factor one leave the old pixel as it was, whatever is
    // drawn.
    glBlendFunc(GL_ZERO, GL_ONE);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    glColorMask(GL_TRUE, GL_FALSE, GL_FALSE, GL_FALSE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glFrontFace(GL_CW);

    gl::Texture target = gl::Texture::make();
    glBindTexture(GL_TEXTURE_2D, target.name());
    // A null pointer here means storage without contents. That holds only while no unpack buffer
    // is bound, so this comes before the binding of one further down.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 4, 4, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    gl::Framebuffer framebuffer = gl::Framebuffer::make();
    // GL_FRAMEBUFFER binds for reading as well as drawing, so picture() sees the window again only
    // if present() has put framebuffer 0 back.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.name());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.name(), 0);
    glDrawBuffer(GL_COLOR_ATTACHMENT0);

    gl::Sampler sampler = gl::Sampler::make();
    glSamplerParameteri(sampler.name(), GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(sampler.name(), GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // A sampler object overrides the filters of whatever texture is bound to its unit, so a
    // texture set to nearest filtering would be sampled linearly on unit 0.
    glBindSampler(0, sampler.name());
    gl::Texture other = gl::Texture::make();
    // Unit 3 stays active, so texture calls that take unit 0 for granted would land on the wrong
    // unit. The binding and the enable below belong to this unit, and are the two departures
    // expected at the end.
    glActiveTexture(GL_TEXTURE3);
    glBindTexture(GL_TEXTURE_2D, other.name());
    glEnable(GL_TEXTURE_2D);

    std::string log;
    gl::Program magenta = gl::Program::build("#version 130\nvoid main() { gl_Position = vec4(0.0); }\n",
                                             "#version 130\nout vec4 c;\nvoid main() { c = vec4(1, 0, 1, 1); }\n", log);
    ASSERT_TRUE(magenta) << log;
    glUseProgram(magenta.name());
    gl::VertexArray vertices = gl::VertexArray::make();
    glBindVertexArray(vertices.name());
    gl::Buffer unpack = gl::Buffer::make();
    // While this buffer is bound, the pointer given to a texture upload is taken as an offset into
    // its 16 bytes.
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, unpack.name());
    glBufferData(GL_PIXEL_UNPACK_BUFFER, 16, nullptr, GL_STREAM_DRAW);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 8);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 3);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 2);

    // No pixel has changed, but the unpack state above can only spoil the picture if pixels are
    // uploaded again, so the whole area is reported as changed.
    driver->front().changed(driver->front().fullRect());
    driver->present();
    EXPECT_EQ(picture(), expected);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    // The presenter puts back all it draws with; the rest waits for the careless user.
    EXPECT_EQ(gl->baselineDepartures(),
              (std::vector<std::string>{"2D texture on unit 3", "fixed-function texturing on unit 3"}));
    gl->restoreBaseline();
    EXPECT_EQ(gl->baselineDepartures(), std::vector<std::string>{});
}

// A scaled window keeps its 400 x 300 client area: a 200 x 150 display is shown doubled, pixel
// for pixel; a 160 x 120 one, at 2.5 times, is sampled linearly, and the sampler goes again.
TEST(GlPresenterScaled, AScaledDisplayIsStretchedOverTheWindowAndLeavesTheBaseline) {
    DefaultDebugger debugger;
    auto window = AppWindow::create("", &debugger);
    ASSERT_TRUE(window);
    for (int width : {200, 160}) {
        SCOPED_TRACE(width);
        const int height = width * 3 / 4;
        auto driver = GraphicsDriver::open(*window, {width, height, 32, DisplayState::WindowedScaled, false});
        ASSERT_TRUE(driver);
        gl::Context* gl = driver->glContext();
        if (!gl) GTEST_SKIP() << "the video driver has no OpenGL context";
        int clientWidth = 0, clientHeight = 0;
        gl->drawableSize(clientWidth, clientHeight);
        ASSERT_EQ(clientWidth, 400);
        ASSERT_EQ(clientHeight, 300);
        Canvas& canvas = driver->front();
        // Blocks of 20 x 20 in four colours.
        const uint32_t colors[] = {0xFF102030, 0xFFF0E0D0, 0xFF00FF00, 0xFF8040C0};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) canvas.writePixelFast(x, y, colors[(x / 20 + y / 20) % 4]);
        canvas.changed(canvas.fullRect());
        driver->present();
        std::vector<uint32_t> bottomUp(size_t(clientWidth) * clientHeight);
        glReadPixels(0, 0, clientWidth, clientHeight, GL_BGRA, GL_UNSIGNED_BYTE, bottomUp.data());
        // Takes window coordinates from the top: y = 0 reads row 299 of the bottom-up pixels.
        auto shown = [&](int x, int y) { return bottomUp[size_t(clientHeight - 1 - y) * clientWidth + x]; };
        if (width == 200) {
            int wrong = 0;
            for (int y = 0; y < clientHeight; ++y)
                for (int x = 0; x < clientWidth; ++x)
                    wrong += shown(x, y) != (0xFF000000 | canvas.readPixelFast(x / 2, y / 2));
            EXPECT_EQ(wrong, 0);
        } else {
            // Inside a block the colour is the block's; at its edge it is mixed with the next.
            EXPECT_EQ(shown(25, 25), colors[0]);
            // The centre of window pixel 50 falls at 50.5 / 2.5 = 20.2 on the canvas, between the
            // pixel centres 19.5 and 20.5, so it mixes about 0.3 of colour 0 with 0.7 of colour 1.
            EXPECT_NE(shown(50, 25), colors[0]);
            EXPECT_NE(shown(50, 25), colors[1]);
        }
        EXPECT_EQ(gl->baselineDepartures(), std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace vexil::graphics
