// The textures of one 3D scene: the cache of loaded sets, the filters, the texture directory
// the model loaders set, and the making of texture records by loading files or creating blank
// frames. Must outlive every texture it made.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "graphics/texture/Texture.h"
#include "graphics/texture/TextureFilters.h"
#include "graphics/texture/TextureLoader.h"

namespace vexil::graphics::texture {

class TextureLibrary {
public:
    TextureLibrary(CanvasStore& store, TextureDevice device);
    TextureLibrary(const TextureLibrary&) = delete;
    TextureLibrary& operator=(const TextureLibrary&) = delete;

    TextureFilters& filters() { return filters_; }
    const TextureDevice& device() const { return device_; }

    // The directory loads look in first (lower-cased, with a trailing separator), empty for none.
    void setDirectory(std::string_view directory);
    const std::string& directory() const { return directory_; }

    // Loads a texture from the program's file name with the filters applied to `flags`; a
    // strip when width, height and count are positive and first is not negative. Shares a
    // cached set of the same key. Null when nothing was loaded.
    std::shared_ptr<Texture> load(std::string_view name, int flags, int width = 0, int height = 0, int first = 0,
                                  int count = 0);
    // A texture of an image a model file holds (decoded already), with the filters applied to
    // `flags`; shares a cached set made under the same name. Null when it can't be made.
    std::shared_ptr<Texture> adopt(std::string_view name, ArgbImage image, int flags);
    // A private set of `frames` black frames made with the flags (masked adds colour and alpha;
    // no filters); when a frame can't be made the set keeps those made before. Never null.
    std::shared_ptr<Texture> create(int width, int height, int flags, int frames);

    // Live texture sets.
    int activeTextures() const { return cache_.liveSets(); }

private:
    std::shared_ptr<TextureSet> loadSet(const TextureKey& key, const std::string& hostPath);
    std::shared_ptr<TextureSet> makeSet(const TextureKey& key, ArgbImage& image);

    CanvasStore& store_;
    TextureDevice device_;
    TextureFilters filters_;
    std::string directory_;
    TextureCache cache_;
};

// The key path of a program's file name: lower-cased, `/` for `\`, made absolute from the
// current directory.
std::string fullKeyPath(std::string_view name);

}  // namespace vexil::graphics::texture
