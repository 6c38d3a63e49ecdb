// Small scenes drawn through the scene driver on the window's GL context (llvmpipe headless),
// compared with the pixels the device's rules give, within 2 per channel (Mesa rounds the
// blend and lighting arithmetic in its own way).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "graphics/gl/Context.h"
#include "graphics/scene/Scene.h"
#include "host/Debugger.h"
#include "platform/AppWindow.h"
#include "tests/unit/TextureTestSupport.h"

namespace vexil::graphics::scene {
namespace {

using texture::Brush;
namespace fx = texture::fx;

// Both sides divide evenly by two and four, so the half and quarter points that pixel() and the
// tests sample are whole pixel coordinates.
constexpr int kWidth = 32, kHeight = 24;
// Applies only through near(). Tests whose expected channels are all 0 or 0xFF compare exactly
// instead, since nothing there needs rounding.
constexpr int kTolerance = 2;

// Drops the alpha byte, so failure messages show the same three channels that near() compares.
std::string hex(uint32_t color) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%06X", color & 0xFFFFFF);
    return text;
}

::testing::AssertionResult near(uint32_t actual, uint32_t expected) {
    for (int shift = 0; shift < 24; shift += 8) {
        const int a = int(actual >> shift) & 0xFF, e = int(expected >> shift) & 0xFF;
        if (std::abs(a - e) > kTolerance)
            return ::testing::AssertionFailure() << hex(actual) << " is not near " << hex(expected);
    }
    return ::testing::AssertionSuccess();
}

// Gives each test a scene without a GraphicsDriver, drawing into a canvas of its own. A frame is
// begin(), one or more draw() calls, endScene() on the driver, then pixel(). Driver settings that
// begin() does not set again, such as lights, ambient and wireframe, carry over from one frame to
// the next within a test.
class SceneRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = AppWindow::create("", &debugger);
        ASSERT_TRUE(window);
        void* made = window->openGlContext();  // first: it makes the window again
        context = gl::Context::attach(window->sdlWindow(), made);
        // Without a context the scene stays null, so the single check below skips the test for
        // either failure.
        if (context) scene = Scene::create(*context, canvases, kWidth, kHeight, PixelFormat::xrgb8888());
        if (!scene) GTEST_SKIP() << "no OpenGL context that can render a scene";
        target = Canvas::create(kWidth, kHeight, PixelFormat::xrgb8888());
        quad = makeQuad(10, {0, 0, -1}, 0xFFFFFFFF);
    }
    // Goes from the users to what they use: the canvas texture and the scene need the context, and
    // the context was attached to the window.
    void TearDown() override {
        target.reset();  // its texture goes while the context is there
        scene.reset();
        context.reset();
        window.reset();
    }

    // A square over the whole view at depth z, front side towards the camera, two triangles.
    static std::unique_ptr<VertexBuffer> makeQuad(float z, std::array<float, 3> normal, uint32_t color,
                                                  float size = 1) {
        // Corners run clockwise from the top left as the camera sees them, with y up and the view
        // along +z. With the default size they span -1 to 1, which fills the 2 x 2 view exactly;
        // the view is orthographic, so that holds at any depth z between 0 and 100.
        auto buffer = std::make_unique<VertexBuffer>(4);
        const float corners[4][2] = {{-size, size}, {size, size}, {size, -size}, {-size, -size}};
        const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int i = 0; i < 4; ++i) {
            Vertex& v = buffer->vertices()[size_t(i)];
            v = {corners[i][0], corners[i][1], z,        normal[0], normal[1], normal[2],
                 color,         uv[i][0],      uv[i][1], uv[i][0],  uv[i][1]};
        }
        // Both triangles keep the clockwise order, which is the front side while culling is not
        // reversed. Culling goes by this order and not by the normals.
        buffer->indices() = {0, 1, 2, 0, 2, 3};
        // Marks the whole buffer as edited; the vertices and indices were written directly through
        // references.
        buffer->changed();
        return buffer;
    }

    // Begins a frame: the whole target, cleared to `background`, orthographic 2 x 2 view.
    void begin(uint32_t background = 0x000000, int fogMode = 0) {
        // Leaves the scene open: the caller must draw and then call endScene() before reading
        // pixels.
        SceneDriver& driver = scene->driver();
        driver.beginScene(*target);
        driver.setViewport(0, 0, kWidth, kHeight);
        driver.clear(true, float((background >> 16) & 0xFF) / 255, float((background >> 8) & 0xFF) / 255,
                     float(background & 0xFF) / 255, true);
        driver.setProjection(true, 0, 100, 2, 2);
        // The fog is black and runs from depth 0 to 100, the same span as the projection, so a
        // depth reads directly as a percentage of fog.
        driver.setFog(fogMode, 0, 0, 0, 0, 100);
        driver.setViewMatrix(Matrix4{});
        // Culling and depth mode are set back here because tests change them between frames, and a
        // leftover value would alter the next case.
        driver.setCullReversed(false);
        driver.setZMode(0);
    }
    // Asks the brush for its render state on each call, so changes to the brush or its textures
    // since the last draw take effect. A null world matrix leaves the vertices where the buffer
    // puts them.
    void draw(Brush& brush, VertexBuffer& buffer) {
        scene->driver().setWorldMatrix(nullptr);
        scene->driver().setRenderState(brush.renderState());
        scene->driver().draw(buffer, 0, int(buffer.vertexCount()), 0, int(buffer.triangleCount()));
    }
    uint32_t pixel(int x = kWidth / 2, int y = kHeight / 2) {
        // The render may still be only on the GPU; readPixelFast needs the canvas brought up to
        // date first.
        target->syncForCpu();
        return target->readPixelFast(x, y);
    }

    DefaultDebugger debugger;
    std::unique_ptr<AppWindow> window;
    std::unique_ptr<gl::Context> context;
    // Declared before the scene that is created with it, so it is destroyed after the scene even
    // without TearDown.
    texture::test::TestCanvasStore canvases;
    std::unique_ptr<Scene> scene;
    std::unique_ptr<Canvas> target;
    std::unique_ptr<VertexBuffer> quad;
};

TEST_F(SceneRenderTest, ACameraClearsOnlyItsViewportAndKeeps2DAround) {
    Canvas& back = *target;
    back.setColor(0xFF00FF00);
    back.rect(0, 0, kWidth, kHeight, true);  // 2D before the render
    SceneDriver& driver = scene->driver();
    driver.beginScene(back);
    // Covers x 8 to 15 and y 4 to 11, counted from the top. Were the rows counted from the bottom,
    // the clear would land on rows 12 to 19 and the pixel at (10, 6) would stay green. Column 16
    // is the first one outside, so a viewport one pixel too wide shows too.
    driver.setViewport(8, 4, 8, 8);
    driver.clear(true, 1, 0, 0, true);
    driver.endScene();
    EXPECT_EQ(pixel(10, 6) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(pixel(2, 2) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(pixel(16, 6) & 0xFFFFFF, 0x00FF00u);  // right of the viewport
}

// Turns on as much unusual state as one frame can carry: a texture, additive blending, no culling,
// flat shading, wireframe, a light and fog. No pixel is checked; what counts is that endScene()
// puts the context's state back, which an empty list of departures shows.
TEST_F(SceneRenderTest, LeavesTheContextAtItsBaseline) {
    auto texture = scene->textures().create(4, 4, 1 | 8, 1);
    Brush brush;
    brush.setTexture(0, texture, 0);
    brush.setBlend(3);
    brush.setFx(fx::kDoubleSided | fx::kFlatShaded);
    scene->driver().setWireframe(true);
    scene->driver().createLight(3);
    begin(0x102030, 1);
    draw(brush, *quad);
    scene->driver().endScene();
    EXPECT_EQ(context->baselineDepartures(), std::vector<std::string>{});
}

TEST_F(SceneRenderTest, BlendModesMixWithWhatIsDrawn) {
    struct Case {
        const char* what;
        int32_t blend;
        float alpha;
        uint32_t expected;
    } cases[] = {
        {"opaque", 0, 1, 0xFF8000},
        {"alpha", 1, 0.5f, 0xBF8040},  // half of 0xFF8000 over 0x808080
        {"multiply", 2, 1, 0x804000},  // 0xFF8000 times 0x808080
        {"add", 3, 0.5f, 0xFFC080},    // half of 0xFF8000 added to 0x808080
    };
    for (const Case& c : cases) {
        begin(0x808080);
        Brush brush;
        brush.setColor(1, 0.5f, 0);
        brush.setFx(fx::kFullBright);
        brush.setAlpha(c.alpha);
        brush.setBlend(c.blend);
        draw(brush, *quad);
        scene->driver().endScene();
        EXPECT_TRUE(near(pixel(), c.expected)) << c.what;
    }
}

TEST_F(SceneRenderTest, LinearFogByDepthUnlessTheBrushRefusesIt) {
    // At depth 75 of 100 a share of (100 - 75) / 100 = 0.25 of the white is left, and 0.25 * 255
    // is about 0x40; the rest is black fog.
    auto far = makeQuad(75, {0, 0, -1}, 0xFFFFFFFF);
    begin(0, 1);
    Brush brush;
    brush.setFx(fx::kFullBright);
    draw(brush, *far);
    scene->driver().endScene();
    EXPECT_TRUE(near(pixel(), 0x404040));  // a quarter of the way from the far end
    begin(0, 1);
    brush.setFx(fx::kFullBright | fx::kNoFog);
    draw(brush, *far);
    scene->driver().endScene();
    EXPECT_TRUE(near(pixel(), 0xFFFFFF));
}

TEST_F(SceneRenderTest, ZModesDecideWhatHides) {
    auto nearQuad = makeQuad(5, {0, 0, -1}, 0xFFFFFFFF), farQuad = makeQuad(20, {0, 0, -1}, 0xFFFFFFFF);
    Brush red, green;
    red.setColor(1, 0, 0);
    red.setFx(fx::kFullBright);
    green.setColor(0, 1, 0);
    green.setFx(fx::kFullBright);
    struct Case {
        int nearMode, farMode;
        // Red at depth 5 is always drawn first, green at 20 second. With both in mode 0 the nearer
        // red hides green. Green in mode 1 ignores the depth already there and covers red. Red in
        // mode 2 shows but leaves no depth, so green covers it; green in mode 2 is still tested
        // against red's depth and stays hidden.
        uint32_t expected;
    } cases[] = {{0, 0, 0xFF0000}, {0, 1, 0x00FF00}, {2, 0, 0x00FF00}, {0, 2, 0xFF0000}};
    for (const Case& c : cases) {
        begin();
        scene->driver().setZMode(c.nearMode);
        draw(red, *nearQuad);
        scene->driver().setZMode(c.farMode);
        draw(green, *farQuad);
        scene->driver().endScene();
        EXPECT_EQ(pixel() & 0xFFFFFF, c.expected) << c.nearMode << " " << c.farMode;
    }
}

TEST_F(SceneRenderTest, BackFacesAreCulledAndMirroredViewsReverseIt) {
    auto back = std::make_unique<VertexBuffer>(4);
    // The vertices, normals included, are the same as the front quad's, so only the winding can
    // make the results differ.
    std::copy(quad->vertices().begin(), quad->vertices().end(), back->vertices().begin());
    back->indices() = {0, 2, 1, 0, 3, 2};  // wound the other way
    back->changed();
    Brush brush;
    brush.setFx(fx::kFullBright);
    Brush twoSided;
    twoSided.setFx(fx::kFullBright | fx::kDoubleSided);
    struct Case {
        const char* what;
        VertexBuffer* buffer;
        Brush* brush;
        bool reversed;
        uint32_t expected;
    } cases[] = {
        {"front", quad.get(), &brush, false, 0xFFFFFF},
        {"back", back.get(), &brush, false, 0},
        {"back, two-sided", back.get(), &twoSided, false, 0xFFFFFF},
        {"front, reversed", quad.get(), &brush, true, 0},
        {"back, reversed", back.get(), &brush, true, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        begin();
        scene->driver().setCullReversed(c.reversed);
        draw(*c.brush, *c.buffer);
        scene->driver().endScene();
        EXPECT_EQ(pixel() & 0xFFFFFF, c.expected) << c.what;
    }
}

TEST_F(SceneRenderTest, LightsFollowTheirTypeAttenuationAndCone) {
    SceneDriver& driver = scene->driver();
    // Without ambient light the expected colours come from the one light alone, and an unlit
    // surface is black.
    driver.setAmbient(0, 0, 0);
    struct Case {
        const char* what;
        int type;
        std::array<float, 3> position, direction;
        float range, inner, outer;
        // Light is worked out at the vertices. All four corners lie equally far from the lights on
        // the axis, so the centre pixel shows the corner value. Lighting the centre itself would
        // give 0x80 for the point light, well outside the tolerance of 0x76.
        uint32_t expected;
    } cases[] = {
        {"directional, head on", 1, {0, 0, 0}, {0, 0, 1}, 1000, 0, 1.5707964f, 0xFFFFFF},
        {"directional, at 60 degrees", 1, {0, 0, 0}, {0.8660254f, 0, 0.5f}, 1000, 0, 1.5707964f, 0x808080},
        // Lit at the corners: d = sqrt(27), N.L = 5 / d, attenuation 1 / (d / 2.5).
        {"point at 5, range 2.5", 2, {0, 0, 5}, {0, 0, 1}, 2.5f, 0, 1.5707964f, 0x767676},
        {"point beyond its range", 2, {0, 0, -1e20f}, {0, 0, 1}, 1000, 0, 1.5707964f, 0},
        {"spot, corners inside the inner cone", 3, {0, 0, 5}, {0, 0, 1}, 5, 1, 2, 0xECECEC},
        {"spot, corners between the cones", 3, {0, 0, 5}, {0, 0, 1}, 5, 0.5f, 1, 0xDBDBDB},
        {"spot, pointing away", 3, {0, 0, 5}, {0, 0, -1}, 5, 0.5f, 1, 0},
    };
    for (const Case& c : cases) {
        DriverLight* light = driver.createLight(c.type);
        driver.setLightPosition(light, c.position[0], c.position[1], c.position[2]);
        driver.setLightDirection(light, c.direction[0], c.direction[1], c.direction[2]);
        driver.setLightRange(light, c.range);
        driver.setLightCone(light, c.inner, c.outer);
        begin();
        Brush brush;
        draw(brush, *quad);
        driver.endScene();
        EXPECT_TRUE(near(pixel(), c.expected)) << c.what;
        // A light left in the driver would also shine on the following cases.
        driver.freeLight(light);
    }
}

TEST_F(SceneRenderTest, VertexColoursColourTheSurfaceOnlyWithTheirEffectBit) {
    // Green vertices under a red brush tell replacing from mixing: a product of the two would be
    // black.
    auto coloured = makeQuad(10, {0, 0, -1}, 0xFF00FF00);
    begin();
    Brush brush;
    brush.setColor(1, 0, 0);
    brush.setFx(fx::kFullBright | fx::kVertexColors);
    draw(brush, *coloured);
    scene->driver().endScene();
    EXPECT_EQ(pixel() & 0xFFFFFF, 0x00FF00u);
    begin();
    brush.setFx(fx::kFullBright);
    draw(brush, *coloured);
    scene->driver().endScene();
    EXPECT_EQ(pixel() & 0xFFFFFF, 0xFF0000u);
}

// A buffer edited after it was drawn: only what moved goes up again, edits made between two
// draws add up, and vertex and index edits are each seen.
TEST_F(SceneRenderTest, EditedBuffersDrawWhatTheyHoldNow) {
    // Two squares side by side: vertices 0-3 and indices 0-5 the left one, 4-7 and 6-11 the right.
    VertexBuffer buffer(8);
    const auto colour = [&](size_t first, uint32_t argb) {
        for (size_t i = first; i < first + 4; ++i) buffer.vertices()[i].color = argb;
    };
    for (int square = 0; square < 2; ++square) {
        // The left square spans x from -1 to 0 and the right one from 0 to 1, so the pixels a
        // quarter and three quarters across fall in their middles.
        const float left = float(square) - 1;
        const float corners[4][2] = {{left, 1}, {left + 1, 1}, {left + 1, -1}, {left, -1}};
        for (int i = 0; i < 4; ++i) {
            Vertex& v = buffer.vertices()[size_t(square * 4 + i)];
            v.x = corners[i][0];
            v.y = corners[i][1];
            v.z = 10;
        }
    }
    colour(0, 0xFFFF0000);
    colour(4, 0xFF00FF00);
    buffer.indices() = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    buffer.changed();
    Brush brush;
    brush.setFx(fx::kFullBright | fx::kVertexColors);
    const auto frame = [&] {
        begin();
        draw(brush, buffer);
        scene->driver().endScene();
        return std::pair{pixel(kWidth / 4, kHeight / 2) & 0xFFFFFF, pixel(3 * kWidth / 4, kHeight / 2) & 0xFFFFFF};
    };
    EXPECT_EQ(frame(), std::pair(0xFF0000u, 0x00FF00u));

    colour(4, 0xFF0000FF);  // the tail
    // The arguments are the first changed vertex and the first changed index. There are 12
    // indices, so 12 means that none of them changed.
    buffer.changed(4, 12);
    EXPECT_EQ(frame(), std::pair(0xFF0000u, 0x0000FFu));

    // Three marks before one draw must merge into the widest. If the last one replaced the others,
    // the left square would stay red; if the mark from 6 won, vertices 4 and 5 would stay blue.
    colour(0, 0xFFFFFFFF);  // the head, then part of the tail: both go up
    buffer.changed(0, 12);
    buffer.vertices()[6].color = buffer.vertices()[7].color = 0xFFFFFF00;
    buffer.changed(6, 12);
    buffer.vertices()[4].color = buffer.vertices()[5].color = 0xFFFFFF00;
    buffer.changed(4, 12);
    EXPECT_EQ(frame(), std::pair(0xFFFFFFu, 0xFFFF00u));

    // The right square's triangles now reuse the left square's corners.
    std::copy_n(buffer.indices().begin(), 6, buffer.indices().begin() + 6);
    // The other way round: 8 is the vertex count, so only the indices from 6 on go up.
    buffer.changed(8, 6);
    // Both index halves now draw the left square, so the right side shows the black clear. Yellow
    // there would mean the old indices were used.
    EXPECT_EQ(frame(), std::pair(0xFFFFFFu, 0x000000u));
}

TEST_F(SceneRenderTest, ExtraPassesGiveWhatOnePassGives) {
    // Three layers: a grey multiply, a grey multiply and a dark add.
    auto grey = scene->textures().create(4, 4, 1, 1), dark = scene->textures().create(4, 4, 1, 1);
    grey->frame(0)->canvas().setClearColor(0xFF808080);
    grey->frame(0)->canvas().clear();
    dark->frame(0)->canvas().setClearColor(0xFF202020);
    dark->frame(0)->canvas().clear();
    dark->blend = texture::kBlendAdd;
    Brush brush;
    brush.setFx(fx::kFullBright);
    brush.setTexture(0, grey, 0);
    brush.setTexture(1, grey, 0);
    brush.setTexture(2, dark, 0);
    brush.renderState();
    uint32_t results[2];
    int64_t triangles[2];
    // The flag is also the index into the results: 1 is the frame with multitexturing, 0 the one
    // that has to split the layers into passes.
    for (int multi = 1; multi >= 0; --multi) {
        scene->driver().setMultiTexture(multi != 0);
        begin();
        // The driver's count runs on across frames, so each frame is measured by the difference.
        const int64_t before = scene->driver().trianglesRendered();
        draw(brush, *quad);
        scene->driver().endScene();
        results[multi] = pixel();
        triangles[multi] = scene->driver().trianglesRendered() - before;
    }
    EXPECT_TRUE(near(results[1], 0x606060));  // 0x80 * 0x80 / 0xFF + 0x20
    EXPECT_TRUE(near(results[0], results[1]));
    EXPECT_EQ(triangles[1], 2);
    // One pass for each of the three layers, each drawing the quad's two triangles again.
    EXPECT_EQ(triangles[0], 6);
}

TEST_F(SceneRenderTest, TexturesAreSampledWithTheirTransform) {
    // Left half red, right half blue; scaled by 2 the texture shows twice as large.
    auto texture = scene->textures().create(8, 8, 1, 1);
    Canvas& canvas = texture->frame(0)->canvas();
    canvas.setColor(0xFFFF0000);
    canvas.rect(0, 0, 4, 8, true);
    canvas.setColor(0xFF0000FF);
    canvas.rect(4, 0, 4, 8, true);
    Brush brush;
    brush.setFx(fx::kFullBright);
    brush.setTexture(0, texture, 0);
    begin();
    draw(brush, *quad);
    scene->driver().endScene();
    // Pixel 4 of 32 samples at u = 4.5 / 32 = 0.14, in the red half; pixel 24 at 24.5 / 32 = 0.77,
    // in the blue half.
    EXPECT_EQ(pixel(4, 12) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(pixel(24, 12) & 0xFFFFFF, 0x0000FFu);
    // The scale multiplies the coordinates, so a smaller value enlarges the picture: pixel 24 now
    // samples at 0.77 * 0.5 = 0.38, short of the colour edge at 0.5. The brush is not given the
    // texture again; draw() picks the change up.
    texture->setScale(0.5f, 0.5f);
    begin();
    draw(brush, *quad);
    scene->driver().endScene();
    EXPECT_EQ(pixel(24, 12) & 0xFFFFFF, 0xFF0000u);  // three quarters across now shows the red half
}

}  // namespace
}  // namespace vexil::graphics::scene
