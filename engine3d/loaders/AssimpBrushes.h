// The brushes of an assimp scene's materials, made when first used: diffuse colour, alpha
// (the opacity, else the diffuse alpha), shininess from the specular exponent (128 is full),
// and the diffuse (or base colour) texture, which draws untinted. A texture the file embeds
// ("*n", or named like an embedded one) is decoded from memory by the image loader and cached
// under the model's name; any other is loaded by name, beside the model first.
#pragma once

#include <assimp/scene.h>

#include <optional>
#include <string>
#include <vector>

#include "graphics/texture/Brush.h"
#include "graphics/texture/TextureLibrary.h"

namespace vexil::engine3d::loaders {

class AssimpBrushes {
public:
    AssimpBrushes(const aiScene& scene, std::string file, graphics::texture::TextureLibrary& textures)
        : scene_(scene), file_(std::move(file)), textures_(textures), brushes_(scene.mNumMaterials) {}

    // The brush of a material index below the scene's count.
    const graphics::texture::Brush& brush(unsigned material);

private:
    graphics::texture::Brush make(const aiMaterial& material);
    std::shared_ptr<graphics::texture::Texture> texture(const std::string& name);
    std::shared_ptr<graphics::texture::Texture> embedded(unsigned index);

    const aiScene& scene_;
    const std::string file_;
    graphics::texture::TextureLibrary& textures_;
    std::vector<std::optional<graphics::texture::Brush>> brushes_;
};

}  // namespace vexil::engine3d::loaders
