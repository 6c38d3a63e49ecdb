/*
 * Turns a raster face into an atlas of white glyphs and draws text from it with mask colours. load
 * lays out and renders each glyph once. draw fills the scratch line with the text colour, stamps
 * the atlas over it so that only the glyph shapes keep that colour, and copies the line to the
 * target without its black. drawText first cuts the text down to the characters the viewport can
 * show.
 */
#include "graphics/Font.h"

#include <algorithm>
#include <cstdint>

#include "sys/RasterFont.h"

namespace vexil::graphics {
namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kNearBlack = 0x000010;  // the scratch canvas keys out black itself

}  // namespace

std::unique_ptr<Font> Font::load(const std::string& name, int height, int style, const PixelFormat& format,
                                 int rowWidth) {
    std::unique_ptr<sys::RasterFont> raster = sys::RasterFont::open(name, height, style);
    if (!raster || raster->height() < 1 || raster->height() > Canvas::kMaxSide) return nullptr;
    std::unique_ptr<Font> font(new Font());
    font->first_ = raster->firstCode();
    font->last_ = raster->lastCode();
    font->default_ = raster->defaultCode();
    font->width_ = raster->maxWidth();
    font->height_ = raster->height();

    // Rows of glyphs: a glyph that is not the first of its row and would pass the row width
    // starts the next row.
    int x = 0, y = 0, atlasWidth = 1;
    for (int code = font->first_; code <= font->last_; ++code) {
        int advance = raster->advance(code);
        // With a row width of 20 and advances of 8, glyphs land at 0 and 8; the third would reach
        // 24 and starts a new row. A glyph wider than the row is placed alone at 0, and atlasWidth
        // grows to hold it.
        if (x > 0 && x + advance > rowWidth) {
            x = 0;
            y += font->height_;
        }
        font->glyphs_.push_back({x, y, advance});
        x += advance;
        atlasWidth = std::max(atlasWidth, x);
    }
    int atlasHeight = y + font->height_;
    font->atlas_ = Canvas::create(atlasWidth, atlasHeight, format);
    // Has to follow the atlas, whose format the scratch canvas copies.
    if (!font->atlas_ || !font->ensureScratch(std::max(rowWidth, 1))) return nullptr;

    // One buffer serves every glyph. Its rows are packed at the glyph's own advance, so the size
    // relies on no advance exceeding maxWidth() + 1.
    std::vector<uint8_t> cell(size_t(font->width_ + 1) * size_t(font->height_));
    for (int code = font->first_; code <= font->last_; ++code) {
        const Glyph& at = font->glyph(code);
        if (at.advance <= 0) continue;
        raster->render(code, cell.data(), at.advance);
        for (int row = 0; row < font->height_; ++row)
            for (int column = 0; column < at.advance; ++column)
                if (cell[size_t(row * at.advance + column)])
                    font->atlas_->writePixelFast(at.x + column, at.y + row, kWhite);
    }
    // White is the masked colour, so blitting the atlas covers the background in black and leaves
    // the glyph shapes untouched.
    font->atlas_->setMaskColor(0xFFFFFF);
    return font;
}

// Relies on the default code lying between first_ and last_, as it is used as an index without a
// further check.
const Font::Glyph& Font::glyph(int code) const { return glyphs_[size_t((hasGlyph(code) ? code : default_) - first_)]; }

int Font::advance(int code) const { return glyph(code).advance; }

int Font::stringWidth(std::string_view text) const {
    int width = 0;
    for (unsigned char code : text) width += advance(code);
    return width;
}

bool Font::ensureScratch(int width) {
    // The scratch canvas only grows and is reused between draws; if a wider one cannot be made,
    // the old one stays.
    if (scratch_ && scratch_->width() >= width) return true;
    auto wider = Canvas::create(width, height_, atlas_->format());
    if (!wider) return false;
    scratch_ = std::move(wider);
    return true;
}

void Font::draw(Canvas& target, uint32_t argb, int x, int y, std::string_view text) {
    int width = stringWidth(text);
    if (width <= 0 || !ensureScratch(width)) return;
    scratch_->setColor(argb);
    // Black text would vanish with the background, so it becomes blue 16. That still leaves 2 in a
    // 5-bit channel (16 / 8), so it does not turn black again on a 16-bit canvas.
    if ((scratch_->color() & 0xFFFFFF) == 0) scratch_->setColor(kNearBlack);
    scratch_->rect(0, 0, width, height_, true);
    int at = 0;
    for (unsigned char code : text) {
        const Glyph& g = glyph(code);
        scratch_->blit(at, 0, *atlas_, g.x, g.y, g.advance, height_, false);
        at += g.advance;
    }
    target.blit(x, y, *scratch_, 0, 0, width, height_, false);
}

void drawText(Canvas& canvas, int x, int y, std::string_view text) {
    Font* font = canvas.font();
    if (!font) return;
    Rect viewport = canvas.viewport();
    // The sums with the origin are 64-bit so that extreme coordinates cannot wrap. They serve only
    // the visibility tests; draw gets x and y without the origin, which the target canvas adds.
    int64_t top = int64_t(y) + canvas.origin().y;
    if (top >= viewport.bottom || top + font->height() <= viewport.top) return;
    int64_t left = int64_t(x) + canvas.origin().x;
    if (left >= viewport.right) return;
    size_t first = 0;
    int64_t skipped = 0;
    // With the left edge at -25, a viewport starting at 0 and advances of 10, two characters end
    // at -15 and -5 and are skipped. The third would end at 5, so drawing starts with it at -5.
    while (first < text.size() && left + skipped + font->advance(uint8_t(text[first])) <= viewport.left)
        skipped += font->advance(uint8_t(text[first++]));
    size_t end = first;
    for (int64_t right = left + skipped; end < text.size() && right < viewport.right; ++end)
        right += font->advance(uint8_t(text[end]));
    if (end == first) return;
    int64_t start = std::clamp<int64_t>(int64_t(x) + skipped, INT32_MIN, INT32_MAX);
    font->draw(canvas, canvas.colorArgb(), int(start), y, text.substr(first, end - first));
}

}  // namespace vexil::graphics
