/*
 * Works out the final flags of a texture from the caller's flags and the filters its file name
 * matches. Filters can only add flags, so their order has no effect on the result.
 */
#include "graphics/texture/TextureFilters.h"

#include "graphics/Canvas.h"

namespace vexil::graphics::texture {

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    // Bytes outside A-Z, including those of UTF-8 sequences, pass unchanged whatever the locale.
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return lower;
}

int textureCanvasFlags(int flags) {
    using namespace canvas_flags;
    // A mask needs both colour and an alpha bit in its pixel format.
    if (flags & kTextureMask) flags |= kTextureColor | kTextureAlpha;
    return flags | kTexture;
}

void TextureFilters::reset() {
    filters_.clear();
    filters_.push_back({"", canvas_flags::kTextureColor | canvas_flags::kTextureMipmap});
}

void TextureFilters::add(std::string_view match, int flags) { filters_.push_back({lowerCase(match), flags}); }

int TextureFilters::loadFlags(int flags, std::string_view fileName) const {
    const std::string name = lowerCase(fileName);
    for (const Filter& filter : filters_)
        if (name.find(filter.match) != std::string::npos) flags |= filter.flags;
    return textureCanvasFlags(flags);
}

}  // namespace vexil::graphics::texture
