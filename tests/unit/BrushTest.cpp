// Brushes: copy on write, resolution of blend and alpha test, refresh from textures,
// combination with an entity's brush, and the total order used for batching.
#include <gtest/gtest.h>

#include "graphics/texture/Brush.h"
#include "tests/unit/TextureTestSupport.h"

namespace vexil::graphics::texture {
namespace {

using test::TestCanvasStore;

// The fields are built in the order declared: the library needs the store, and the textures need
// the library. By their creation flags, withAlpha leads to blending, masked to alpha testing and
// plain to neither.
class BrushTest : public ::testing::Test {
protected:
    TestCanvasStore store;
    TextureLibrary library{store, test::testDevice()};
    std::shared_ptr<Texture> plain = library.create(4, 4, 1, 2);
    std::shared_ptr<Texture> withAlpha = library.create(4, 4, 1 | 2, 1);
    std::shared_ptr<Texture> masked = library.create(4, 4, 4, 1);
};

// A request of 0 or 1 is only a starting point: the result is 1 if the brush's alpha is below 1 or
// the texture has alpha, and 0 otherwise. Requests of 2 and 3 stay as they are. A masked texture
// asks for the alpha test and does not blend by itself, but with alpha 0.5 the brush gets both
// blend 1 and the test.
TEST_F(BrushTest, ResolvesBlendAndAlphaTestFromAlphaAndTheFirstTexture) {
    enum Kind { kNone, kPlain, kAlpha, kMasked };
    struct Case {
        const char* what;
        Kind texture;
        float alpha;
        int32_t blend;
        int32_t expectedBlend;
        bool alphaTest;
    } cases[] = {
        {"opaque", kNone, 1, 0, 0, false},
        {"translucent", kNone, 0.5f, 0, 1, false},
        {"alpha blend without alpha", kNone, 1, 1, 0, false},
        {"add stays", kNone, 1, 3, 3, false},
        {"multiply stays when translucent", kNone, 0.5f, 2, 2, false},
        {"alpha texture", kAlpha, 1, 0, 1, false},
        {"alpha texture, multiply", kAlpha, 1, 2, 2, false},
        {"masked texture", kMasked, 1, 0, 0, true},
        {"masked texture, alpha blend", kMasked, 1, 1, 0, true},
        {"masked and translucent", kMasked, 0.5f, 0, 1, true},
        {"plain texture, alpha blend", kPlain, 1, 1, 0, false},
        {"plain texture, translucent", kPlain, 0.25f, 0, 1, false},
    };
    for (const Case& c : cases) {
        Brush brush;
        brush.setBlend(c.blend);
        brush.setAlpha(c.alpha);
        // Indexed by Kind, so the order must match the enumerators; the null entry stands at kNone
        // and is never set on the brush.
        const std::shared_ptr<Texture> textures[] = {nullptr, plain, withAlpha, masked};
        if (c.texture != kNone) brush.setTexture(0, textures[c.texture], 0);
        const RenderRecord& state = brush.renderState();
        EXPECT_EQ(state.blend, c.expectedBlend) << c.what;
        EXPECT_EQ((state.fx & fx::kAlphaTest) != 0, c.alphaTest) << c.what;
        // Transparency follows the resolved blend and not the requested one: asking for 1 on an
        // opaque brush without a texture still gives false.
        EXPECT_EQ(brush.transparent(), c.expectedBlend != 0) << c.what;
    }
}

TEST_F(BrushTest, ResolvesOnlyWhenDirty) {
    Brush brush;
    brush.setAlpha(0.5f);
    EXPECT_EQ(brush.renderState().blend, 1);
    brush.setAlpha(0.75f);  // stays below 1: not resolved again
    brush.setBlend(1);
    brush.setAlpha(1);  // crosses 1: resolved again
    EXPECT_EQ(brush.renderState().blend, 0);
    // The bit set by hand stays in the record although no masked texture asks for it.
    brush.setFx(fx::kAlphaTest);  // effect bits alone do not resolve
    EXPECT_EQ(brush.renderState().fx, fx::kAlphaTest);
}

TEST_F(BrushTest, MultiLayerBrushesAreNeverBlendedOnceTheirLayersWereRefreshed) {
    Brush brush;
    brush.setAlpha(0.5f);
    brush.setTexture(0, plain, 0);
    brush.setTexture(1, plain, 1);
    // Resolved before the first refresh: the layers' blends were still 0.
    EXPECT_EQ(brush.renderState().blend, 1);
    // The layer's blend comes from its texture and reached the record during the fetch above,
    // after the brush's own blend had been settled.
    EXPECT_EQ(brush.renderState().layers[1].blend, kBlendMultiply);
    EXPECT_EQ(brush.renderState().usedLayers(), 2);
    // The alpha is still 0.5, which gave 1 before; with two layers in use it no longer raises the
    // blend.
    brush.setBlend(0);  // resolved again, now with two drawn layers
    EXPECT_EQ(brush.renderState().blend, 0);
    EXPECT_EQ(brush.record().textureCount, 2);
}

TEST_F(BrushTest, LayersFollowTheirTexturesAtEveryFetch) {
    Brush brush;
    // The count is one past the highest layer set, so layer 2 alone gives 3 while layers 0 and 1
    // stay empty.
    brush.setTexture(2, plain, 1);
    EXPECT_EQ(brush.record().textureCount, 3);
    EXPECT_EQ(brush.renderState().layers[2].frame, plain->frame(1));
    // The texture changes after it was put on the brush, and setTexture is not called again: the
    // next renderState call has to pick the new values up.
    plain->blend = kBlendAdd;
    plain->coords = 1;
    EXPECT_EQ(brush.renderState().layers[2].matrix, nullptr);
    // Until a transform is set the texture has no matrix and the layer's pointer is null.
    // Afterwards the layer points at the texture's own matrix, not at a copy.
    plain->setScale(0.5f, 0.5f);
    const BrushLayer& layer = brush.renderState().layers[2];
    EXPECT_EQ(layer.blend, kBlendAdd);
    EXPECT_EQ(layer.coords, 1);
    EXPECT_EQ(layer.matrix, plain->matrix());
    brush.setTexture(3, plain, 5);  // no such frame: no canvas, the count stays
    EXPECT_EQ(brush.record().textureCount, 3);
    brush.setTexture(8, plain, 0);  // outside the record: ignored
    brush.setTexture(-1, plain, 0);
    EXPECT_EQ(brush.record().textureCount, 3);
}

TEST_F(BrushTest, CopiesShareTheRecordUntilOneChanges) {
    Brush painted;
    painted.setColor(0.5f, 0.5f, 0.5f);
    Brush entity = painted;  // painting shares the record
    EXPECT_TRUE(entity.sharesRecordWith(painted));
    // The write gives painted a record of its own, while entity keeps the old one with red 0.5.
    painted.setColor(1, 0, 0);
    EXPECT_FALSE(entity.sharesRecordWith(painted));
    EXPECT_EQ(entity.record().render.red, 0.5f);
    EXPECT_EQ(painted.record().render.green, 0);
}

// Colours and alpha multiply, so red is 0.5 * 0.5 = 0.25; shininess adds, 0.25 + 0.5 = 0.75;
// effect bits are merged. Each layer takes the entity's texture where it has one and the surface's
// otherwise: layer 0 stays plain, layer 1 becomes masked and layer 2 is withAlpha, which makes
// three.
TEST_F(BrushTest, CombinesASurfaceBrushWithItsEntitysBrush) {
    Brush surface;
    surface.setColor(0.5f, 1, 1);
    surface.setShininess(0.25f);
    surface.setBlend(3);
    surface.setFx(fx::kNoFog);
    surface.setTexture(0, plain, 0);
    surface.setTexture(1, plain, 1);
    Brush entity;
    entity.setColor(0.5f, 0.5f, 1);
    entity.setAlpha(0.5f);
    entity.setShininess(0.5f);
    entity.setBlend(1);  // 0 and 1 leave the surface's blend
    entity.setFx(fx::kFullBright);
    entity.setTexture(1, masked, 0);
    entity.setTexture(2, withAlpha, 0);

    Brush combined = Brush::combine(surface, entity);
    const BrushRecord& record = combined.record();
    // The combined record is not resolved yet, so its blend is checked further down through
    // renderState and not read from the record here.
    EXPECT_TRUE(record.dirty);
    EXPECT_EQ(record.render.red, 0.25f);
    EXPECT_EQ(record.render.green, 0.5f);
    EXPECT_EQ(record.render.alpha, 0.5f);
    EXPECT_EQ(record.render.shininess, 0.75f);
    EXPECT_EQ(record.render.fx, fx::kNoFog | fx::kFullBright);
    EXPECT_EQ(record.textureCount, 3);
    EXPECT_EQ(record.render.layers[0].frame, plain->frame(0));
    EXPECT_EQ(record.render.layers[1].frame, masked->frame(0));
    EXPECT_EQ(record.textures[1], masked);
    EXPECT_EQ(record.textures[2], withAlpha);
    EXPECT_EQ(combined.renderState().blend, 3);
    EXPECT_FALSE(surface.sharesRecordWith(combined));

    // Unlike 1, an entity blend of 2 replaces the surface's 3.
    entity.setBlend(2);
    EXPECT_EQ(Brush::combine(surface, entity).renderState().blend, 2);
}

// The order serves to bring equal records together, so it need not follow the numbers. In
// little-endian memory 0.5 is 00 00 00 3F and 1 is 00 00 80 3F.
TEST_F(BrushTest, OrdersByTheRenderRecordsBytesLowestFirst) {
    Brush half, full;
    half.setColor(0.5f, 1, 1);  // 0x3F000000 against 0x3F800000: the third byte decides
    EXPECT_TRUE(ordersBefore(half, full));
    EXPECT_FALSE(ordersBefore(full, half));
    Brush one, big;
    one.setFx(1);
    big.setFx(256);  // bytes 00 01 before 01 00, whatever the values
    EXPECT_TRUE(ordersBefore(big, one));
    // A record never comes before itself, as sorting with a strict order requires.
    EXPECT_FALSE(ordersBefore(one, one));
}

TEST_F(BrushTest, BrushesOfOneSharedSetDrawAlikeUntilATransformIsSet) {
    auto folder = test::scratchFolder("order");
    const std::string file = test::writeTarga(folder / "a.tga", 2, 2, std::vector<uint32_t>(4, 0xFF102030));
    // Loading one file twice gives two textures over one shared set, so each can still take its
    // own transform.
    auto first = library.load(file, 1), second = library.load(file, 1);
    ASSERT_EQ(first->set(), second->set());
    Brush a, b;
    a.setTexture(0, first, 0);
    b.setTexture(0, second, 0);
    EXPECT_TRUE(drawAlike(a, b));
    second->setScale(1, 1);  // a transform of its own, even the identity
    EXPECT_FALSE(drawAlike(a, b));
    // No transform is involved here: plain was created separately and does not share the loaded
    // file's set, which is enough to tell the brushes apart.
    Brush c;
    c.setTexture(0, plain, 0);
    EXPECT_FALSE(drawAlike(a, c));
}

}  // namespace
}  // namespace vexil::graphics::texture
