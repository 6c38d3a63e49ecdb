// The texture directory set to a model file's folder for as long as the object lives, and empty
// again after, so the textures a file names are found beside it.
#pragma once

#include <string_view>

#include "graphics/texture/TextureLibrary.h"

namespace vexil::engine3d::loaders {

class ScopedTextureDirectory {
public:
    ScopedTextureDirectory(graphics::texture::TextureLibrary& textures, std::string_view file);
    ~ScopedTextureDirectory();
    ScopedTextureDirectory(const ScopedTextureDirectory&) = delete;
    ScopedTextureDirectory& operator=(const ScopedTextureDirectory&) = delete;

private:
    graphics::texture::TextureLibrary& textures_;
};

}  // namespace vexil::engine3d::loaders
