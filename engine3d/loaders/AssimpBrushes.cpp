/*
 * Turns scene materials into engine brushes on demand. A request for a material index goes through
 * a cache slot; on the first request the material's properties are read and its texture name is
 * resolved, either to an image held in the scene or through the shared texture library. Scene and
 * library are held by reference, so both must outlive the object.
 */
#include "engine3d/loaders/AssimpBrushes.h"

#include <assimp/material.h>

#include <algorithm>
#include <charconv>

#include "graphics/ImageFile.h"

namespace vexil::engine3d::loaders {
namespace {

using graphics::texture::Brush;
using graphics::texture::Texture;

// 0 .. 1; not-a-number is 0.
float unit(float value) { return value >= 0 ? std::min(value, 1.0f) : 0.0f; }

std::string baseName(std::string_view path) {
    const size_t slash = path.find_last_of("/\\");
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

const Brush& AssimpBrushes::brush(unsigned material) {
    // The slots are sized at construction and not resized after, so a returned reference stays
    // good for the object's lifetime.
    std::optional<Brush>& entry = brushes_[material];
    if (!entry) entry = make(*scene_.mMaterials[material]);
    return *entry;
}

Brush AssimpBrushes::make(const aiMaterial& material) {
    Brush brush;
    aiColor4D diffuse(1, 1, 1, 1);
    material.Get(AI_MATKEY_COLOR_DIFFUSE, diffuse);
    // A Get that finds no property leaves its argument as it was, so white, and then the diffuse
    // alpha, stand in for missing values.
    float opacity = diffuse.a;
    material.Get(AI_MATKEY_OPACITY, opacity);
    brush.setColor(unit(diffuse.r), unit(diffuse.g), unit(diffuse.b));
    brush.setAlpha(unit(opacity));
    float exponent = 0;
    // An exponent of 32 gives 0.25, and 200 is held to 1.
    if (material.Get(AI_MATKEY_SHININESS, exponent) == AI_SUCCESS) brush.setShininess(unit(exponent / 128));
    aiString path;
    if (material.GetTexture(aiTextureType_DIFFUSE, 0, &path) == AI_SUCCESS ||
        material.GetTexture(aiTextureType_BASE_COLOR, 0, &path) == AI_SUCCESS) {
        if (auto found = texture(path.C_Str())) {
            brush.setTexture(0, std::move(found), 0);
            brush.setColor(1, 1, 1);
        }
    }
    return brush;
}

std::shared_ptr<Texture> AssimpBrushes::texture(const std::string& name) {
    if (name.empty()) return nullptr;
    if (name[0] == '*') {
        unsigned index = 0;
        const char* end = name.data() + name.size();
        // The digits must fill the rest of the name: "*3" is texture 3, while "*" and "*3x" give
        // no texture.
        auto [rest, error] = std::from_chars(name.data() + 1, end, index);
        if (error != std::errc() || rest != end || index >= scene_.mNumTextures) return nullptr;
        return embedded(index);
    }
    const std::string base = baseName(name);
    if (base.empty()) return nullptr;
    // Folders are dropped on both sides, so art\wood.png finds an embedded textures/wood.png; the
    // comparison minds case.
    for (unsigned t = 0; t < scene_.mNumTextures; ++t) {
        if (baseName(scene_.mTextures[t]->mFilename.C_Str()) == base) return embedded(t);
    }
    return textures_.load(name, 0);
}

std::shared_ptr<Texture> AssimpBrushes::embedded(unsigned index) {
    const aiTexture& texture = *scene_.mTextures[index];
    std::optional<graphics::ArgbImage> image;
    if (texture.mHeight == 0) {
        // Compressed: mWidth bytes of an image file, its type in the hint.
        const auto* bytes = reinterpret_cast<const uint8_t*>(texture.pcData);
        const std::string hint(texture.achFormatHint, strnlen(texture.achFormatHint, sizeof texture.achFormatHint));
        image = graphics::decodeArgbImage({bytes, texture.mWidth}, "embedded." + hint);
    } else {
        image.emplace();
        image->width = int(texture.mWidth);
        image->height = int(texture.mHeight);
        image->ownAlpha = true;
        image->pixels.resize(size_t(texture.mWidth) * texture.mHeight);
        for (size_t p = 0; p < image->pixels.size(); ++p) {
            const aiTexel& texel = texture.pcData[p];
            // Alpha goes in the top byte and blue in the lowest: a 255, r 16, g 32, b 48 become
            // 0xFF102030.
            image->pixels[p] = uint32_t(texel.a) << 24 | uint32_t(texel.r) << 16 | uint32_t(texel.g) << 8 | texel.b;
        }
    }
    if (!image) return nullptr;
    // The index keeps the textures of one model apart in the library: model.glb*2 is the third.
    return textures_.adopt(file_ + "*" + std::to_string(index), std::move(*image), 0);
}

}  // namespace vexil::engine3d::loaders
