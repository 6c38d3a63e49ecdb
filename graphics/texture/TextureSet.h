// Texture sets: the frames one load (or one CreateTexture) made, shared by every texture record
// that uses them. Loaded sets are cached by key, so loading the same file with the same flags
// again shares the set; the number of live sets is what ActiveTextures reports.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "graphics/texture/TextureFrame.h"

namespace vexil::graphics::texture {

// What a load asked for: the lower-cased full path (empty for created textures), the flags, and
// for strips the frame size, first frame and count (0, 0, 0, 0 for single frames).
struct TextureKey {
    std::string path;
    int flags = 0;
    int width = 0, height = 0, first = 0, count = 0;
    bool operator==(const TextureKey&) const = default;
};

class TextureCache;

class TextureSet : public std::enable_shared_from_this<TextureSet> {
public:
    ~TextureSet();
    TextureSet(const TextureSet&) = delete;
    TextureSet& operator=(const TextureSet&) = delete;

    const TextureKey& key() const { return key_; }
    const std::vector<std::unique_ptr<TextureFrame>>& frames() const { return frames_; }

private:
    friend class TextureCache;
    TextureSet(TextureCache& cache, TextureKey key, std::vector<std::unique_ptr<TextureFrame>> frames, bool cached);

    TextureCache& cache_;
    TextureKey key_;
    std::vector<std::unique_ptr<TextureFrame>> frames_;
    bool cached_;
};

// Must outlive every set it made.
class TextureCache {
public:
    TextureCache() = default;
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The live set loaded with `key`, or null.
    std::shared_ptr<TextureSet> find(const TextureKey& key) const;
    // A new set: entered in the cache when `cached` (loaded sets), private otherwise.
    std::shared_ptr<TextureSet> add(TextureKey key, std::vector<std::unique_ptr<TextureFrame>> frames, bool cached);
    // Live sets, cached or private.
    int liveSets() const { return liveSets_; }

private:
    friend class TextureSet;
    std::multimap<std::string, TextureSet*> byPath_;
    int liveSets_ = 0;
};

}  // namespace vexil::graphics::texture
