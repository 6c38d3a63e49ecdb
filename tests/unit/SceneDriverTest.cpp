// The scene driver without a GPU: what device state each draw gets from brushes, effect bits,
// cameras and lights, the extra passes for layers beyond the stages, and the shader keys.
#include "graphics/scene/SceneDriver.h"

#include <gtest/gtest.h>

#include <limits>

#include "graphics/scene/NullRenderer.h"
#include "graphics/scene/ShaderKey.h"
#include "tests/unit/TextureTestSupport.h"

namespace vexil::graphics::scene {
namespace {

using texture::Brush;
namespace fx = texture::fx;

// Draws single brushes through a driver whose backend records each draw's device state. The
// capabilities give two texture stages and a 24-bit depth buffer, which the tests on extra passes
// and w-buffering rely on. The library is declared after the store it works on and the driver
// after its backend, so each is destroyed before what it was built from.
class SceneDriverTest : public ::testing::Test {
protected:
    texture::test::TestCanvasStore store;
    texture::TextureLibrary library{store, texture::test::testDevice()};
    NullRenderer backend{true};
    SceneDriver driver{backend, DeviceCaps{2, false, 24}};
    std::unique_ptr<Canvas> target = Canvas::create(64, 48, PixelFormat::xrgb8888());
    VertexBuffer buffer{3};

    // Returns the state recorded last. The reference points into the recorded list, so read it
    // before the next draw, which may move the elements. When a brush needs extra passes this is
    // the last of them; a test that wants the main pass indexes the list instead.
    const DeviceState& drawWith(Brush& brush, int triangles = 1) {
        driver.setRenderState(brush.renderState());
        driver.draw(buffer, 0, 3, 0, triangles);
        return backend.draws.back();
    }
};

TEST_F(SceneDriverTest, MaterialAndBlendComeFromTheRenderState) {
    driver.beginScene(*target);
    Brush brush;
    brush.setColor(0.5f, 0.25f, 1);
    brush.setShininess(0.5f);
    brush.setAlpha(0.5f);
    const DeviceState& state = drawWith(brush);
    EXPECT_EQ(state.material.diffuse, (ColorValue{0.5f, 0.25f, 1, 0.5f}));
    EXPECT_EQ(state.material.specular.r, 0.5f);
    EXPECT_EQ(state.material.power, 64);
    EXPECT_TRUE(state.specular);
    EXPECT_TRUE(state.alphaBlend);
    EXPECT_EQ(state.sourceBlend, BlendFactor::SourceAlpha);
    EXPECT_EQ(state.destinationBlend, BlendFactor::InverseSourceAlpha);

    struct Case {
        // Mode 2 multiplies, as source times target plus nothing, and mode 3 adds the source
        // weighted by its alpha. Mode 0 on an opaque brush leaves blending off, though the alpha
        // factors are still in place.
        int32_t blend;
        bool on;
        BlendFactor source, destination;
    } cases[] = {{2, true, BlendFactor::DestinationColor, BlendFactor::Zero},
                 {3, true, BlendFactor::SourceAlpha, BlendFactor::One},
                 {0, false, BlendFactor::SourceAlpha, BlendFactor::InverseSourceAlpha}};
    for (const Case& c : cases) {
        Brush blended;
        blended.setBlend(c.blend);
        const DeviceState& s = drawWith(blended);
        EXPECT_EQ(s.alphaBlend, c.on) << c.blend;
        EXPECT_EQ(s.sourceBlend, c.source) << c.blend;
        EXPECT_EQ(s.destinationBlend, c.destination) << c.blend;
    }
}

TEST_F(SceneDriverTest, TheSceneChangesTheViewportsColouredInIt) {
    Brush brush;
    driver.beginScene(*target);
    driver.setViewport(8, 4, 16, 8);
    driver.clear(false, 0, 0, 0, true);  // depth alone changes no pixel
    driver.endScene();
    EXPECT_EQ(backend.ended.back(), (Viewport{}));

    driver.beginScene(*target);
    driver.setViewport(8, 4, 16, 8);
    driver.clear(true, 0, 0, 0, true);
    driver.setViewport(40, 30, 10, 10);
    drawWith(brush);
    // An empty viewport must not widen the union, or its corner at (0, 0) would pull the start
    // from (8, 4) to the origin.
    driver.setViewport(0, 0, 0, 0);
    drawWith(brush);
    driver.endScene();
    // The union runs from the clear's corner (8, 4) to the draw's far corner (50, 40), which is 42
    // by 36.
    EXPECT_EQ(backend.ended.back(), (Viewport{8, 4, 42, 36}));
}

TEST_F(SceneDriverTest, ViewportsOfAnyValuesAreClippedToTheBuffer) {
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    const Rect buffer = target->fullRect();
    // Edges are x plus width, which overflows an int for the largest values: kMax + kMax has to
    // come out past the right edge, not wrapped to -2. kMin + kMax is -1, left of the buffer, and
    // a negative width gives an empty area.
    const struct {
        Viewport viewport;
        Rect area;
    } cases[] = {
        {{8, 4, 16, 8}, {8, 4, 24, 12}},        {{-10, -10, 20, 20}, {0, 0, 10, 10}},
        {{60, 40, 100, 100}, {60, 40, 64, 48}}, {{10, 10, -5, 5}, {}},
        {{kMax, kMax, kMax, kMax}, {}},         {{kMin, kMin, kMax, kMax}, {}},  // ends at -1
        {{-5, -5, kMax, kMax}, buffer},
    };
    for (const auto& c : cases) EXPECT_EQ(viewportArea(c.viewport, buffer), c.area) << c.viewport.x;

    // What a scene coloured: the viewports' union within the buffer.
    Brush brush;
    // Only the last of the three viewports touches the buffer: the first begins past its far
    // corner, the second ends at x = -1. The third starts at x = 60 and spans y -5 to 5, which
    // clips to {60, 0, 4, 5}.
    driver.beginScene(*target);
    driver.setViewport(kMax, kMax, kMax, kMax);
    driver.clear(true, 0, 0, 0, true);
    driver.setViewport(kMin, 40, kMax, kMax);
    drawWith(brush);
    driver.setViewport(60, -5, kMax, 10);
    drawWith(brush);
    driver.endScene();
    EXPECT_EQ(backend.ended.back(), (Viewport{60, 0, 4, 5}));
}

TEST_F(SceneDriverTest, MaskedTranslucentBrushesAreBlendedAndAlphaTested) {
    auto masked = library.create(4, 4, 4, 1);
    Brush brush;
    brush.setTexture(0, masked, 0);
    brush.setAlpha(0.5f);
    const DeviceState& state = drawWith(brush);
    // The mask asks for the alpha test and the half alpha asks for blending; neither may switch
    // the other off.
    EXPECT_TRUE(state.alphaBlend);
    EXPECT_TRUE(state.alphaTest);
    EXPECT_EQ(state.alphaReference, 64);
}

TEST_F(SceneDriverTest, EffectBitsSetLightsShadingFogCullingAndMaterialSources) {
    // Each channel is scaled to 255 and cut, not rounded: 0.25 gives 63.75 and so 0x3F, 0.5 gives
    // 127.5 and so 0x7F, hence the 0x3F7FFF below.
    driver.setAmbient(0.25f, 0.5f, 1);
    driver.setSecondAmbient(0, 0, 1);
    driver.createLight(1);
    driver.createLight(2);
    driver.beginScene(*target);
    driver.setFog(1, 1, 0, 0, 10, 100);
    struct Case {
        int32_t fx;
        // kFullBright puts both lights out and makes the ambient white, while kSecondAmbient swaps
        // in the second ambient colour and puts out only the light of type 1.
        std::array<bool, 2> lights;
        uint32_t ambient;
        bool flat, fog, colorVertex;
        CullMode cull;
        MaterialSource diffuse, emissive;
    } cases[] = {
        {0,
         {true, true},
         0x3F7FFF,
         false,
         true,
         false,
         CullMode::CounterClockwise,
         MaterialSource::VertexColor,
         MaterialSource::Material},
        {fx::kFullBright,
         {false, false},
         0xFFFFFF,
         false,
         true,
         false,
         CullMode::CounterClockwise,
         MaterialSource::VertexColor,
         MaterialSource::Material},
        {fx::kSecondAmbient,
         {false, true},
         0x0000FF,
         false,
         true,
         false,
         CullMode::CounterClockwise,
         MaterialSource::VertexColor,
         MaterialSource::Material},
        {fx::kVertexColors | fx::kFlatShaded | fx::kNoFog | fx::kDoubleSided,
         {true, true},
         0x3F7FFF,
         true,
         false,
         true,
         CullMode::None,
         MaterialSource::VertexColor,
         MaterialSource::Material},
        {fx::kVertexEmission,
         {true, true},
         0x3F7FFF,
         false,
         true,
         true,
         CullMode::CounterClockwise,
         MaterialSource::Material,
         MaterialSource::VertexColor},
    };
    for (const Case& c : cases) {
        Brush brush;
        brush.setFx(c.fx);
        const DeviceState& s = drawWith(brush);
        EXPECT_EQ(s.lightOn[0], c.lights[0]) << c.fx;
        EXPECT_EQ(s.lightOn[1], c.lights[1]) << c.fx;
        EXPECT_FALSE(s.lightOn[2]) << c.fx;
        EXPECT_EQ(s.ambient, c.ambient) << c.fx;
        EXPECT_EQ(s.flatShading, c.flat) << c.fx;
        EXPECT_EQ(s.fog, c.fog) << c.fx;
        EXPECT_EQ(s.colorVertex, c.colorVertex) << c.fx;
        EXPECT_EQ(s.cull, c.cull) << c.fx;
        EXPECT_EQ(s.diffuseSource, c.diffuse) << c.fx;
        EXPECT_EQ(s.emissiveSource, c.emissive) << c.fx;
    }
    driver.setCullReversed(true);
    Brush plain;
    EXPECT_EQ(drawWith(plain).cull, CullMode::Clockwise);
}

TEST_F(SceneDriverTest, OnlyTheFirstEightEnabledLightsReachTheDevice) {
    std::vector<DriverLight*> lights;
    for (int i = 0; i < 10; ++i) lights.push_back(driver.createLight(2));
    driver.setLightColor(lights[8], 1, 0, 0);
    driver.enableLight(lights[0], false);  // the ninth moves up
    driver.beginScene(*target);
    Brush brush;
    const DeviceState& state = drawWith(brush);
    EXPECT_EQ(state.lights[7].diffuse.g, 0);  // lights[8], red
    EXPECT_TRUE(state.lightOn[7]);
    driver.setLightRange(lights[1], 250);
    driver.setLightCone(lights[1], 0.5f, 1);
    // The range becomes a falloff of 1 / 250 = 0.004, readable at once without another draw.
    EXPECT_FLOAT_EQ(lights[1]->description().attenuation1, 0.004f);
    EXPECT_EQ(lights[1]->description().outer, 1);
}

TEST_F(SceneDriverTest, ZModesAndTheDriverFlags) {
    driver.beginScene(*target);
    Brush brush;
    struct Case {
        int mode;
        bool test, write;
    } cases[] = {{1, false, false}, {2, true, false}, {0, true, true}};
    // Mode 0 comes last, so it has to turn both switches back on after the modes that cleared
    // them.
    for (const Case& c : cases) {
        driver.setZMode(c.mode);
        const DeviceState& s = drawWith(brush);
        EXPECT_EQ(s.depthTest, c.test) << c.mode;
        EXPECT_EQ(s.depthWrite, c.write) << c.mode;
    }
    driver.setWBuffer(true);  // a 24-bit z-buffer: no w-buffering
    driver.setWireframe(true);
    driver.setDither(false);
    const DeviceState& s = drawWith(brush);
    EXPECT_FALSE(s.wBuffer);
    EXPECT_TRUE(s.wireframe);
    EXPECT_FALSE(s.dither);
}

TEST_F(SceneDriverTest, LayersBeyondTheStagesAreDrawnInExtraPasses) {
    auto first = library.create(4, 4, 1, 1), second = library.create(4, 4, 1 | 2, 1),
         third = library.create(4, 4, 1, 1);
    // The first layer blends by alpha, the second keeps the default, which multiplies, and the
    // third adds. Two stages hold the first two, so the third has to be drawn in a second pass
    // over the same triangles.
    first->blend = texture::kBlendAlpha;
    third->blend = texture::kBlendAdd;
    Brush brush;
    brush.setTexture(0, first, 0);
    brush.setTexture(1, second, 0);
    brush.setTexture(2, third, 0);
    driver.beginScene(*target);
    const int64_t before = driver.trianglesRendered();
    drawWith(brush, 5);
    ASSERT_EQ(backend.draws.size(), 2u);
    EXPECT_EQ(driver.trianglesRendered() - before, 10);  // counted once per pass

    const DeviceState& main = backend.draws[0];
    EXPECT_EQ(main.stages[0].colorOp, ColorOp::BlendTextureAlpha);
    EXPECT_EQ(main.stages[0].alphaOp, AlphaOp::SelectCurrent);
    EXPECT_EQ(main.stages[1].colorOp, ColorOp::Modulate);
    EXPECT_EQ(main.stages[1].alphaOp, AlphaOp::Modulate);  // the texture has alpha
    EXPECT_TRUE(main.lighting);

    const DeviceState& extra = backend.draws[1];
    // The extra pass adds the third texture as it is onto what the main pass left in the target.
    // Stage 1 is switched off so that the second texture isn't applied twice, and lighting is off
    // so that the texture isn't shaded.
    EXPECT_EQ(extra.stages[0].frame, third->frame(0));
    EXPECT_EQ(extra.stages[0].colorOp, ColorOp::SelectTexture);
    EXPECT_EQ(extra.stages[0].alphaOp, AlphaOp::SelectTexture);
    EXPECT_EQ(extra.stages[1].colorOp, ColorOp::Disable);
    EXPECT_FALSE(extra.lighting);
    EXPECT_TRUE(extra.alphaBlend);
    EXPECT_EQ(extra.sourceBlend, BlendFactor::One);
    EXPECT_EQ(extra.destinationBlend, BlendFactor::One);

    // Afterwards: blending off, lighting on, the stages as the render state set them.
    EXPECT_FALSE(driver.state().alphaBlend);
    EXPECT_TRUE(driver.state().lighting);
    EXPECT_EQ(driver.state().stages[1].frame, second->frame(0));

    // One stage per pass: every further layer costs a pass.
    driver.setMultiTexture(false);
    backend.draws.clear();
    drawWith(brush, 5);
    EXPECT_EQ(backend.draws.size(), 3u);
    EXPECT_EQ(backend.draws[1].sourceBlend, BlendFactor::DestinationColor);  // the multiply layer
}

TEST_F(SceneDriverTest, StagesTakeClampSphereMapsAndTransforms) {
    // Flags 16 and 32 together clamp both directions and 64 asks for sphere map coordinates; the
    // second texture has neither clamp flag, so its stage must not take over clamping from the
    // first.
    auto clamped = library.create(4, 4, 1 | 16 | 32, 1);
    auto sphere = library.create(4, 4, 1 | 64, 1);
    clamped->coords = 1;
    clamped->setScale(0.5f, 0.5f);
    Brush brush;
    brush.setTexture(0, clamped, 0);
    brush.setTexture(1, sphere, 0);
    drawWith(brush);  // refreshes the layers
    const DeviceState& state = drawWith(brush);
    EXPECT_TRUE(state.stages[0].clampU);
    EXPECT_TRUE(state.stages[0].clampV);
    EXPECT_EQ(state.stages[0].coords, CoordSource::Set1);
    EXPECT_TRUE(state.stages[0].transformed);
    EXPECT_EQ(state.stages[0].matrix.m[0][0], 0.5f);
    EXPECT_EQ(state.stages[1].coords, CoordSource::SphereMap);
    EXPECT_FALSE(state.stages[1].clampU);

    const ShaderKey key = shaderKeyOf(state);
    EXPECT_EQ(key.stageCount(), 2);
    EXPECT_EQ(key.coords(1), CoordSource::SphereMap);
    // A scale set on the texture makes its stage transformed, and that flag in the key is what
    // brings the matrix uniform into the vertex shader's source.
    EXPECT_TRUE(key.transformed(0));
    EXPECT_NE(vertexShaderSource(key).find("uTexMatrix[0]"), std::string::npos);
}

TEST_F(SceneDriverTest, ProjectionsFollowTheDeviceConvention) {
    // The view is 2 wide and 1.5 high at the near distance 1, so x scales by 2 * 1 / 2 = 1. Depth
    // maps to 0 at the near plane and 1 at the far one: 1.01 * 1 - 1.01 = 0, and (1.01 * 101 -
    // 1.01) / 101 = 1.
    driver.setProjection(false, 1, 101, 2, 1.5f);
    const Matrix4& p = driver.state().projection;
    EXPECT_FLOAT_EQ(p.m[0][0], 1);
    EXPECT_FLOAT_EQ(p.m[1][1], 2 / 1.5f);
    EXPECT_FLOAT_EQ(p.m[2][2], 101.0f / 100);
    EXPECT_FLOAT_EQ(p.m[2][3], 1);
    EXPECT_FLOAT_EQ(p.m[3][2], -101.0f / 100);
    EXPECT_FLOAT_EQ(p.m[3][3], 0);
    // Without perspective x scales by 2 / 4, depth by 1 / (10 - 0), and w stays 1.
    driver.setProjection(true, 0, 10, 4, 4);
    EXPECT_FLOAT_EQ(driver.state().projection.m[0][0], 0.5f);
    EXPECT_FLOAT_EQ(driver.state().projection.m[2][2], 0.1f);
    EXPECT_FLOAT_EQ(driver.state().projection.m[3][3], 1);
}

TEST_F(SceneDriverTest, ShaderKeysSeparateWhatChangesThePrograms) {
    driver.createLight(3);
    driver.beginScene(*target);
    Brush plain, bright, flat;
    bright.setFx(fx::kFullBright);
    flat.setFx(fx::kFlatShaded);
    const ShaderKey a = shaderKeyOf(drawWith(plain)), b = shaderKeyOf(drawWith(bright)),
                    c = shaderKeyOf(drawWith(flat));
    EXPECT_EQ(a.lightType(0), int(LightType::Spot));
    // The spot light still exists, but a fully bright brush puts it out, so its slot in the key
    // reads 0 and the two brushes need different programs.
    EXPECT_EQ(b.lightType(0), 0);
    EXPECT_NE(a, b);
    EXPECT_TRUE(c.flat());
    Brush coloured;
    coloured.setColor(0.1f, 0.2f, 0.3f);  // colours are uniforms: the same program
    EXPECT_EQ(shaderKeyOf(drawWith(coloured)), a);
    EXPECT_NE(fragmentShaderSource(c).find("flat in"), std::string::npos);
}

}  // namespace
}  // namespace vexil::graphics::scene
