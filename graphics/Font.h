// A font as the 2D commands draw it: every glyph rendered once, white on black, into an atlas
// canvas, then copied glyph by glyph through a one-line scratch canvas onto the target.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/Canvas.h"

namespace vexil::graphics {

class Font {
public:
    // Renders the face (a family name or a font file; style: 1 bold, 2 italic, 4 underline) at
    // `height` into an atlas in `format`, glyphs laid out in rows no wider than `rowWidth` (the
    // front buffer's width). Null when the face or the canvases cannot be made.
    static std::unique_ptr<Font> load(const std::string& name, int height, int style, const PixelFormat& format,
                                      int rowWidth);

    int width() const { return width_; }
    int height() const { return height_; }
    // Advance width of a byte code; codes without a glyph take the default character's width.
    int advance(int code) const;
    int stringWidth(std::string_view text) const;
    bool hasGlyph(int code) const { return code >= first_ && code <= last_; }
    const Canvas& atlas() const { return *atlas_; }

    // Draws `text` in `argb` with its top-left corner at x, y of `target` (the target's origin
    // and viewport apply; the background stays as it was).
    void draw(Canvas& target, uint32_t argb, int x, int y, std::string_view text);

private:
    Font() = default;
    // Where a glyph sits in the atlas.
    struct Glyph {
        int x = 0, y = 0, advance = 0;
    };
    const Glyph& glyph(int code) const;
    bool ensureScratch(int width);

    std::unique_ptr<Canvas> atlas_, scratch_;
    std::vector<Glyph> glyphs_;  // first_ .. last_
    int first_ = 0, last_ = -1, default_ = 0;
    int width_ = 0, height_ = 0;
};

// The canvas text operation: `text` in the canvas's font and colour at x, y (plus the origin);
// only the characters that reach into the viewport are drawn, at the places they would have if
// the whole text were drawn. Nothing happens without a font.
void drawText(Canvas& canvas, int x, int y, std::string_view text);

}  // namespace vexil::graphics
