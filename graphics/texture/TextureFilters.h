// Texture filters: flags that loads add to textures whose file names contain a match text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vexil::graphics::texture {

class TextureFilters {
public:
    struct Filter {
        std::string match;  // lower case; empty matches every name
        int flags = 0;
    };

    // The list a new scene starts with: ("", colour | mipmapped), so every load gets colour
    // and mipmaps.
    void reset();
    void clear() { filters_.clear(); }
    void add(std::string_view match, int flags);
    const std::vector<Filter>& filters() const { return filters_; }

    // The flags a load of `fileName` uses: `flags` with the flags of every filter whose text
    // occurs in the lower-cased name OR-ed in; masked adds colour and alpha; always a texture.
    int loadFlags(int flags, std::string_view fileName) const;

private:
    std::vector<Filter> filters_;
};

// ASCII lower case, as file names and match texts are compared.
std::string lowerCase(std::string_view text);

// Flags as canvases are made for textures: masked adds colour and alpha; always a texture.
int textureCanvasFlags(int flags);

}  // namespace vexil::graphics::texture
