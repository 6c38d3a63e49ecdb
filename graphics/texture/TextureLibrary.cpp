/*
 * Turns file names, decoded images and requests for blank frames into texture records, a new
 * record for each successful call. Loads and adopted images build a key from the path and the
 * filtered flags, look it up in the cache, and only on a miss make canvases, frames and a cached
 * set. Created textures skip the filters and the lookup and get a private set. A failed load or
 * adoption gives null and adds nothing to the cache.
 */
#include "graphics/texture/TextureLibrary.h"

#include <unistd.h>

#include <algorithm>

#include "sys/WindowsPaths.h"

namespace vexil::graphics::texture {
namespace {

std::string slashes(std::string_view name) {
    std::string path(name);
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

std::string currentDirectory() {
    std::string buffer(4096, '\0');
    if (!getcwd(buffer.data(), buffer.size())) return "";
    buffer.resize(buffer.find('\0'));
    return buffer;
}

// The most pixel memory one created set may take.
constexpr size_t kMaxSetBytes = size_t(1) << 30;

}  // namespace

// Serves as the cache key only; `load` opens the file by its unlowered name. In /games,
// `Gfx\Wood.BMP` gives /games/gfx/wood.bmp. `.` and `..` are not folded, so two spellings of one
// file make two sets.
std::string fullKeyPath(std::string_view name) {
    std::string path = slashes(name);
    if (path.empty() || path[0] != '/') path = currentDirectory() + "/" + path;
    return lowerCase(path);
}

TextureLibrary::TextureLibrary(CanvasStore& store, TextureDevice device) : store_(store), device_(std::move(device)) {
    filters_.reset();
}

void TextureLibrary::setDirectory(std::string_view directory) {
    directory_ = lowerCase(slashes(directory));
    if (!directory_.empty() && directory_.back() != '/') directory_ += '/';
}

std::shared_ptr<TextureSet> TextureLibrary::loadSet(const TextureKey& key, const std::string& hostPath) {
    if (auto shared = cache_.find(key)) return shared;
    auto image = loadArgbImage(sys::resolvePath(hostPath));
    return image ? makeSet(key, *image) : nullptr;
}

std::shared_ptr<TextureSet> TextureLibrary::makeSet(const TextureKey& key, ArgbImage& image) {
    std::vector<std::unique_ptr<Canvas>> canvases;
    // Changes the pixels in place, and both branches below expect it done before they stretch or
    // cut.
    applyAlphaRules(image, key.flags);
    if (key.count > 0) {
        // The strip is cut with the frames' flags; its own canvas is not a texture.
        canvases = cutStrip(device_, image, key.flags, key.width, key.height, key.first, key.count);
    } else if (auto canvas = textureCanvasOf(device_, image, key.flags)) {
        canvases.push_back(std::move(canvas));
    }
    if (canvases.empty()) return nullptr;
    std::vector<std::unique_ptr<TextureFrame>> frames;
    for (auto& canvas : canvases) frames.push_back(std::make_unique<TextureFrame>(store_, std::move(canvas)));
    return cache_.add(key, std::move(frames), true);
}

std::shared_ptr<Texture> TextureLibrary::adopt(std::string_view name, ArgbImage image, int flags) {
    const int finalFlags = filters_.loadFlags(flags, name);
    const TextureKey key{lowerCase(slashes(name)), finalFlags, 0, 0, 0, 0};
    std::shared_ptr<TextureSet> set = cache_.find(key);
    if (!set) set = makeSet(key, image);
    return set ? std::make_shared<Texture>(std::move(set), finalFlags) : nullptr;
}

std::shared_ptr<Texture> TextureLibrary::load(std::string_view name, int flags, int width, int height, int first,
                                              int count) {
    if (name.starts_with(".\\") || name.starts_with("./")) name.remove_prefix(2);
    const int finalFlags = filters_.loadFlags(flags, name);
    // Incomplete strip arguments are all zeroed in the key, so 64 x 64 with count 0 shares the set
    // of a plain load.
    const bool strip = width > 0 && height > 0 && count > 0 && first >= 0;
    TextureKey key{"", finalFlags, strip ? width : 0, strip ? height : 0, strip ? first : 0, strip ? count : 0};
    std::shared_ptr<TextureSet> set;
    if (!directory_.empty()) {
        const std::string path = slashes(name);
        // Without a slash, npos + 1 is 0 and the whole name stays. In models/car/, `Tex\Wood.BMP`
        // becomes models/car/wood.bmp.
        key.path = directory_ + lowerCase(path.substr(path.find_last_of('/') + 1));
        set = loadSet(key, key.path);
    }
    if (!set) {
        key.path = fullKeyPath(name);
        set = loadSet(key, slashes(name));
    }
    return set ? std::make_shared<Texture>(std::move(set), finalFlags) : nullptr;
}

std::shared_ptr<Texture> TextureLibrary::create(int width, int height, int flags, int frames) {
    flags = textureCanvasFlags(flags);
    std::vector<std::unique_ptr<TextureFrame>> made;
    size_t bytes = 0;
    for (int i = 0; i < frames; ++i) {
        auto canvas = createTextureCanvas(device_, width, height, flags);
        if (!canvas) break;
        // A set that would pass the budget is as far as memory goes: it keeps what it has.
        bytes += size_t(canvas->pitch()) * size_t(canvas->height());
        // At 64 MiB a canvas, 16 reach the limit exactly and are kept; the 17th is dropped and
        // ends the loop.
        if (bytes > kMaxSetBytes) break;
        canvas->clear();
        made.push_back(std::make_unique<TextureFrame>(store_, std::move(canvas)));
    }
    return std::make_shared<Texture>(cache_.add(TextureKey{"", flags}, std::move(made), false), flags);
}

}  // namespace vexil::graphics::texture
