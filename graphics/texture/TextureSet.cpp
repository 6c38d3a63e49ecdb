/*
 * Keeps the path index and the live count in step with the lifetime of each set. The index holds
 * raw pointers, so it never keeps a set alive: a cached set enters itself on construction and
 * leaves on destruction, and a lookup hands out another share of a set that is still held.
 */
#include "graphics/texture/TextureSet.h"

namespace vexil::graphics::texture {

TextureSet::TextureSet(TextureCache& cache, TextureKey key, std::vector<std::unique_ptr<TextureFrame>> frames,
                       bool cached)
    : cache_(cache), key_(std::move(key)), frames_(std::move(frames)), cached_(cached) {
    ++cache_.liveSets_;
    if (cached_) cache_.byPath_.emplace(key_.path, this);
}

TextureSet::~TextureSet() {
    --cache_.liveSets_;
    if (!cached_) return;
    // Sets loaded from one path with different flags or strip cells share this range, so the entry
    // to erase is matched by address.
    auto [first, last] = cache_.byPath_.equal_range(key_.path);
    for (auto entry = first; entry != last; ++entry) {
        if (entry->second == this) {
            cache_.byPath_.erase(entry);
            break;
        }
    }
}

std::shared_ptr<TextureSet> TextureCache::find(const TextureKey& key) const {
    auto [first, last] = byPath_.equal_range(key.path);
    for (auto entry = first; entry != last; ++entry)
        if (entry->second->key() == key) return entry->second->shared_from_this();
    return nullptr;
}

std::shared_ptr<TextureSet> TextureCache::add(TextureKey key, std::vector<std::unique_ptr<TextureFrame>> frames,
                                              bool cached) {
    return std::shared_ptr<TextureSet>(new TextureSet(*this, std::move(key), std::move(frames), cached));
}

}  // namespace vexil::graphics::texture
