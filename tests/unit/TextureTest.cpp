// Textures: load flags and filters, the device's size rules and format table, mipmap averaging,
// the alpha rules, the shared cache and ActiveTextures, strips and created textures.
#include <gtest/gtest.h>
#include <unistd.h>

#include "graphics/texture/TextureLibrary.h"
#include "tests/unit/TextureTestSupport.h"

namespace vexil::graphics::texture {
namespace {

using namespace canvas_flags;
using test::TestCanvasStore;

TEST(TextureFilters, AddTheirFlagsToMatchingNames) {
    TextureFilters filters;
    filters.reset();
    struct Case {
        const char* name;
        int flags, expected;
    } cases[] = {
        {"wall.png", 1, 1 | 8 | kTexture},          // the default filter: colour and mipmaps
        {"wall.png", 4, 1 | 2 | 4 | 8 | kTexture},  // masked implies colour and alpha
        {"Trees\\LEAF.PNG", 0, 1 | 8 | 2 | kTexture},
        {"bark.png", 16, 1 | 8 | 16 | kTexture},
    };
    filters.add("Leaf", 2);
    for (const Case& c : cases) EXPECT_EQ(filters.loadFlags(c.flags, c.name), c.expected) << c.name;
    filters.clear();
    EXPECT_EQ(filters.loadFlags(1, "wall.png"), 1 | kTexture);  // no mipmaps without the default filter
}

TEST(TextureSize, FollowsTheDeviceRules) {
    TextureSizeRules powerOfTwo;
    TextureSizeRules square{true, true};
    TextureSizeRules ratio{false, false, 4};
    TextureSizeRules small{false, false, 0, 8, 8, 64, 32};
    struct Case {
        std::optional<TextureSizeRules> rules;
        int width, height, expectedWidth, expectedHeight;
    } cases[] = {
        {powerOfTwo, 100, 50, 128, 64},
        {powerOfTwo, 256, 1, 256, 1},
        {powerOfTwo, 0, -5, 1, 1},
        {powerOfTwo, 5000, 70000, 4096, 4096},
        {square, 100, 20, 128, 128},
        {ratio, 100, 10, 100, 25},
        {ratio, 3, 40, 10, 40},
        {small, 2, 100, 8, 32},
        {std::nullopt, 100, 50, 256, 256},
    };
    for (const Case& c : cases) {
        auto [width, height] = textureSize(c.rules, c.width, c.height);
        EXPECT_EQ(width, c.expectedWidth) << c.width << " x " << c.height;
        EXPECT_EQ(height, c.expectedHeight) << c.width << " x " << c.height;
    }
}

TEST(TextureFormatTable, ChoosesFormatsByKindDepthAndVariant) {
    const TextureFormatTable on32(glTextureFormats(), PixelFormat::xrgb8888());
    const TextureFormatTable on16(glTextureFormats(), PixelFormat::rgb565());
    struct Case {
        const TextureFormatTable& table;
        int flags;
        PixelFormat expected;
    } cases[] = {
        {on32, 1 | kTexture, PixelFormat::rgb888()},  // most colour bits, then fewest bits
        {on32, 3 | kTexture, PixelFormat::argb8888()},
        {on32, 2 | kTexture, PixelFormat::argb8888()},
        {on32, 7 | kTexture, PixelFormat::argb8888()},
        {on32, kTexture, PixelFormat::xrgb8888()},  // no colour or alpha: the display's format
        {on16, 1 | kTexture, PixelFormat::rgb565()},
        {on16, 3 | kTexture, PixelFormat::argb4444()},
        {on16, 2 | kTexture, PixelFormat::argb4444()},
        {on16, 7 | kTexture, PixelFormat::argb8888()},  // the mask search has no depth limit
        {on16, 1 | kHighColorTexture | kTexture, PixelFormat::rgb888()},
        {on16, 3 | kHighColorTexture | kTexture, PixelFormat::argb8888()},
    };
    for (const Case& c : cases) EXPECT_TRUE(c.table.formatFor(c.flags) == c.expected) << c.flags;
    // Nothing offered: the display's format.
    const TextureFormatTable none({}, PixelFormat::rgb565());
    EXPECT_TRUE(none.formatFor(3 | kTexture) == PixelFormat::rgb565());
}

TEST(MipChain, AveragesBlocksTruncatingEachChannel) {
    auto canvas = Canvas::create(4, 2, PixelFormat::argb8888());
    const uint32_t pixels[2][4] = {{0xFF000000, 0xFF000001, 0x80FF0000, 0x00FF0000},
                                   {0xFF000002, 0xFF000002, 0x00000000, 0x0000FF03}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) canvas->writePixelFast(x, y, pixels[y][x]);
    MipChain chain;
    chain.build(*canvas);
    ASSERT_EQ(chain.levels().size(), 2u);  // 2 x 1, then 1 x 1
    const MipLevel& half = chain.levels()[0];
    ASSERT_EQ(half.width, 2);
    ASSERT_EQ(half.height, 1);
    const PixelFormat& format = canvas->format();
    EXPECT_EQ(format.readPixel(half.address(0, 0, 4)), 0xFF000001u);  // (0 + 1 + 2 + 2) / 4
    EXPECT_EQ(format.readPixel(half.address(1, 0, 4)), 0x207F3F00u);  // 0x80 / 4, 0x1FE / 4, 0xFF / 4, 3 / 4
    // The 1 x 1 level averages the two pixels of a one-pixel-high level.
    EXPECT_EQ(format.readPixel(chain.levels()[1].address(0, 0, 4)), 0x8F3F1F00u);
}

TEST(MipChain, WorksThroughTheCanvasFormatAndRebuildsOnlyAfterAChange) {
    auto canvas = Canvas::create(2, 2, PixelFormat::rgb565());
    canvas->setColor(0xFFFFFFFF);
    canvas->plot(0, 0);
    MipChain chain;
    EXPECT_TRUE(chain.makeCurrent(*canvas));
    EXPECT_FALSE(chain.makeCurrent(*canvas));
    // White reads back as 0xF8FCF8; a quarter of it truncates per channel before quantising.
    EXPECT_EQ(canvas->format().readPixel(chain.levels()[0].address(0, 0, 2)), 0xFF383C38u);
    canvas->plot(1, 1);
    EXPECT_TRUE(chain.makeCurrent(*canvas));
    EXPECT_EQ(canvas->format().readPixel(chain.levels()[0].address(0, 0, 2)), 0xFF787C78u);
}

TEST(AlphaRules, FollowTheFlagsAndTheImagesOwnAlpha) {
    struct Case {
        int flags;
        bool ownAlpha;
        uint32_t in, expected;
    } cases[] = {
        {1, true, 0x12345678, 0xFF345678},       // no alpha flag: opaque
        {2 | 4, true, 0x12000000, 0x00000000},   // masked: black is clear
        {2 | 4, false, 0x00010000, 0xFF010000},  // and anything else opaque
        {1 | 2, true, 0x40102030, 0x40102030},   // own alpha kept
        {1 | 2, false, 0xFF306090, 0x60306090},  // no own alpha: (r + g + b) / 3
        {2, false, 0xFF306090, 0x60FFFFFF},      // and white without the colour flag
        {2, true, 0x80306090, 0x80306090},
    };
    for (const Case& c : cases) {
        ArgbImage image{1, 1, c.ownAlpha, {c.in}};
        applyAlphaRules(image, c.flags);
        EXPECT_EQ(image.pixels[0], c.expected) << std::hex << c.flags << " " << c.in;
    }
}

class TextureLibraryTest : public ::testing::Test {
protected:
    TestCanvasStore store;
    TextureLibrary library{store, test::testDevice()};
    std::filesystem::path folder = test::scratchFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A 100 x 50 image: left half red, right half blue, and a black pixel at 0, 0.
    std::string image = [&] {
        std::vector<uint32_t> pixels(100 * 50);
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 100; ++x) pixels[size_t(y * 100 + x)] = x < 50 ? 0xFFFF0000 : 0xFF0000FF;
        pixels[0] = 0xFF000000;
        return test::writeTarga(folder / "Wall.tga", 100, 50, pixels);
    }();
};

TEST_F(TextureLibraryTest, SharesOneSetPerFileAndFlags) {
    auto first = library.load(image, 1);
    ASSERT_TRUE(first);
    EXPECT_EQ(library.activeTextures(), 1);
    auto again = library.load((folder / "WALL.TGA").string(), 1);  // the key ignores letter case
    EXPECT_EQ(library.activeTextures(), 1);
    EXPECT_EQ(again->set(), first->set());
    EXPECT_NE(again.get(), first.get());  // each load has its own record
    auto masked = library.load(image, 4);
    EXPECT_EQ(library.activeTextures(), 2);
    EXPECT_NE(masked->set(), first->set());
    const size_t canvases = store.canvases.size();
    first.reset();
    EXPECT_EQ(library.activeTextures(), 2);
    again.reset();
    EXPECT_EQ(library.activeTextures(), 1);
    EXPECT_EQ(store.canvases.size(), canvases - 1);  // the set's frame went with it
    EXPECT_FALSE(library.load((folder / "missing.tga").string(), 1));
    EXPECT_EQ(library.activeTextures(), 1);
}

TEST_F(TextureLibraryTest, StretchesToThePowerOfTwoSizeAndAppliesTheMask) {
    auto texture = library.load(image, 4);
    ASSERT_TRUE(texture);
    Canvas& canvas = texture->frame(0)->canvas();
    EXPECT_EQ(canvas.width(), 128);
    EXPECT_EQ(canvas.height(), 64);
    EXPECT_TRUE(texture->masked());
    EXPECT_EQ(canvas.readPixelFast(0, 0), 0x00000000u);  // the black pixel is clear
    EXPECT_EQ(canvas.readPixelFast(1, 0), 0x00000000u);  // 1 * 100 / 128 = 0: still the first column
    EXPECT_EQ(canvas.readPixelFast(2, 0), 0xFFFF0000u);
    EXPECT_EQ(canvas.readPixelFast(63, 5), 0xFFFF0000u);  // 63 * 100 / 128 = 49
    EXPECT_EQ(canvas.readPixelFast(64, 5), 0xFF0000FFu);  // 50
    EXPECT_TRUE(texture->frame(0)->mipmapped());
    EXPECT_EQ(texture->frame(0)->mipmaps().levels().size(), 7u);  // 64 x 32 down to 1 x 1
}

TEST_F(TextureLibraryTest, AfterClearingTheFiltersTexturesHaveNoMipmaps) {
    library.filters().clear();
    auto texture = library.load(image, 1);
    ASSERT_TRUE(texture);
    EXPECT_FALSE(texture->frame(0)->mipmapped());
    EXPECT_EQ(texture->flags(), 1 | kTexture);
}

TEST_F(TextureLibraryTest, LooksInTheTextureDirectoryFirst) {
    const auto models = folder / "models";
    std::vector<uint32_t> green(4, 0xFF00FF00);
    test::writeTarga(models / "wall.tga", 2, 2, green);
    library.setDirectory(models.string());
    auto fromDirectory = library.load("textures\\Wall.tga", 1);
    ASSERT_TRUE(fromDirectory);
    EXPECT_EQ(fromDirectory->frame(0)->canvas().readPixelFast(0, 0), 0xFF00FF00u);
    // Not there: the name itself.
    std::filesystem::remove(models / "wall.tga");
    library.setDirectory((folder / "elsewhere").string());
    auto fromName = library.load(image, 1);
    ASSERT_TRUE(fromName);
    EXPECT_EQ(fromName->frame(0)->canvas().width(), 128);
}

TEST_F(TextureLibraryTest, CutsStripsIntoFramesLeftToRightThenDown) {
    // A 3 x 2 grid of 4 x 4 cells, cell i filled with grey level i * 10.
    std::vector<uint32_t> pixels(12 * 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x) {
            const uint32_t level = uint32_t((y / 4) * 3 + x / 4) * 10;
            pixels[size_t(y * 12 + x)] = 0xFF000000 | level << 16 | level << 8 | level;
        }
    const std::string strip = test::writeTarga(folder / "strip.tga", 12, 8, pixels);
    auto texture = library.load(strip, 1, 4, 4, 2, 3);
    ASSERT_TRUE(texture);
    ASSERT_EQ(texture->frameCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const uint32_t level = uint32_t(2 + i) * 10;
        EXPECT_EQ(texture->frame(i)->canvas().readPixelFast(3, 3), 0xFF000000 | level << 16 | level << 8 | level);
    }
    EXPECT_FALSE(library.load(strip, 1, 4, 4, 4, 3));  // past the last cell: nothing
    EXPECT_EQ(library.activeTextures(), 1);
    auto single = library.load(strip, 1, 4, 4, -1, 3);  // a negative first frame loads the whole file
    ASSERT_TRUE(single);
    EXPECT_EQ(single->frameCount(), 1);
    EXPECT_EQ(single->frame(0)->canvas().width(), 16);
}

TEST_F(TextureLibraryTest, CreatesPrivateBlackFrames) {
    auto texture = library.create(100, 50, 4, 3);
    EXPECT_EQ(texture->frameCount(), 3);
    EXPECT_EQ(texture->flags(), 1 | 2 | 4 | kTexture);
    EXPECT_EQ(texture->frame(2)->canvas().width(), 128);
    EXPECT_EQ(texture->frame(0)->canvas().readPixelFast(5, 5), 0xFF000000u);
    EXPECT_EQ(texture->frame(3), nullptr);
    auto other = library.create(100, 50, 4, 3);
    EXPECT_NE(other->set(), texture->set());
    EXPECT_EQ(library.activeTextures(), 2);
    EXPECT_EQ(library.create(8, 8, 0, 0)->frameCount(), 0);
    EXPECT_EQ(library.activeTextures(), 2);  // the frameless set is already gone
}

TEST(TextureTransform, BuildsItsMatrixOnlyOnceSet) {
    TestCanvasStore store;
    TextureLibrary library(store, test::testDevice());
    auto texture = library.create(4, 4, 1, 1);
    EXPECT_EQ(texture->matrix(), nullptr);
    texture->setScale(0.5f, 0.25f);
    texture->setOffset(-1, -2);
    const TextureMatrix* m = texture->matrix();
    ASSERT_NE(m, nullptr);
    EXPECT_FLOAT_EQ(m->m[0][0], 0.5f);
    EXPECT_FLOAT_EQ(m->m[1][1], 0.25f);
    EXPECT_FLOAT_EQ(m->m[2][0], -1);
    EXPECT_FLOAT_EQ(m->m[2][1], -2);
    texture->setAngle(-1.5707963f);  // RotateTexture 90
    m = texture->matrix();
    EXPECT_NEAR(m->m[0][1], 0.25f, 1e-6);  // -sin(a) * v scale
    EXPECT_NEAR(m->m[1][0], -0.5f, 1e-6);  // sin(a) * u scale
}

}  // namespace
}  // namespace vexil::graphics::texture
