/*
 * Points the texture library at a model file's folder for the lifetime of one object.
 */
#include "engine3d/loaders/ScopedTextureDirectory.h"

#include <string>

namespace vexil::engine3d::loaders {

ScopedTextureDirectory::ScopedTextureDirectory(graphics::texture::TextureLibrary& textures, std::string_view file)
    : textures_(textures) {
    const std::string path = graphics::texture::fullKeyPath(file);
    // "a/b/c.x" gives "a/b/". Without a slash, npos + 1 wraps to 0 and the result is empty.
    textures_.setDirectory(path.substr(0, path.find_last_of('/') + 1));
}

ScopedTextureDirectory::~ScopedTextureDirectory() { textures_.setDirectory(""); }

}  // namespace vexil::engine3d::loaders
