// A textured glTF drawn through the render pass: a quad facing the viewer in the file's
// right-handed space, its 2 x 2 texture's texels where the file puts them (not mirrored, not
// upside down, front side out), read beside the file through the scene's texture library.
#include <gtest/gtest.h>

#include <fstream>

#include "engine3d/loaders/ModelFiles.h"
#include "tests/support/GltfWriter.h"
#include "tests/unit/RenderImageFixture.h"

using namespace vexil;
using namespace vexil::engine3d;

namespace {

class AssimpImageTest : public engine3d::test::RenderImageFixture {};

// Within 16 per channel: texels are filtered, and a pixel's centre is not quite its texel's.
bool nearTexel(uint32_t actual, uint32_t expected) {
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int(actual >> shift & 0xFF) - int(expected >> shift & 0xFF)) > 16) return false;
    return true;
}

}  // namespace

TEST_F(AssimpImageTest, ATexturedGltfQuadShowsItsTexelsInPlace) {
    const auto folder = graphics::texture::test::scratchFolder("assimp-image");
    // Rows top-down: red, green / blue, white.
    graphics::texture::test::writeTarga(folder / "Quad.TGA", 2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF});
    vexil::test::GltfModel model;
    // Counter-clockwise seen from +z, the glTF front; glTF's v runs down the image.
    model.positions = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0};
    model.uvs = {0, 1, 1, 1, 1, 0, 0, 0};
    model.indices = {0, 1, 2, 0, 2, 3};
    model.textureUri = "quad.tga";
    const vexil::test::GltfFile gltf = vexil::test::writeGltf(model);
    std::ofstream(folder / "model.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(gltf.bin.data()), std::streamsize(gltf.bin.size()));
    std::ofstream(folder / "quad.gltf") << gltf.json;

    loaders::LoaderMatrices matrices;
    auto root =
        loaders::loadModelFile((folder / "quad.gltf").string(), loaders::kLoadAnimated, matrices, scene->textures());
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(root);
    root->brush.setFx(engine3d::test::fx::kFullBright);
    root->setPosition({0, 0, 3});
    world->add(std::move(root), nullptr);
    render();
    EXPECT_PRED2(nearTexel, pixelAt({-0.5f, 0.5f, 3}), 0xFF0000u);
    EXPECT_PRED2(nearTexel, pixelAt({0.5f, 0.5f, 3}), 0x00FF00u);
    EXPECT_PRED2(nearTexel, pixelAt({-0.5f, -0.5f, 3}), 0x0000FFu);
    EXPECT_PRED2(nearTexel, pixelAt({0.5f, -0.5f, 3}), 0xFFFFFFu);
}
