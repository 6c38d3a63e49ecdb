// Bitmap fonts from the system's font engine (FreeType, with fontconfig choosing the file for a
// family name): character-cell metrics, per-character advance widths and unsmoothed glyph
// cells for the 8-bit codes of the Windows-1252 character set.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vexil::sys {

enum FontStyle : int { kFontBold = 1, kFontItalic = 2, kFontUnderline = 4 };

class RasterFont {
public:
    // `name` is a font file when it names an existing file, else a family name ("courier",
    // "arial" ...); a name with a "." that is no file is looked up by its part before the first
    // "." without directories. `height` > 0 is the character cell height in pixels, < 0 the em
    // size. Null when no face can be opened at that size.
    static std::unique_ptr<RasterFont> open(const std::string& name, int height, int style);
    ~RasterFont();
    RasterFont(const RasterFont&) = delete;
    RasterFont& operator=(const RasterFont&) = delete;

    int height() const { return height_; }
    int maxWidth() const { return maxWidth_; }
    int firstCode() const { return kFirstCode; }
    int lastCode() const { return kLastCode; }
    int defaultCode() const { return kDefaultCode; }
    // Advance width of a code; codes outside first .. last have the default code's width.
    int advance(int code) const;
    bool hasGlyph(int code) const { return code >= kFirstCode && code <= kLastCode; }
    // Draws the glyph of `code` into a cell of advance(code) x height() bytes (row stride `pitch`):
    // 1 for ink, 0 for background. The cell is cleared first.
    void render(int code, uint8_t* cell, int pitch) const;
    const std::string& file() const { return file_; }

private:
    static constexpr int kFirstCode = 32;
    static constexpr int kLastCode = 255;
    static constexpr int kDefaultCode = 32;

    struct Engine;
    RasterFont() = default;
    bool load(const std::string& file, int faceIndex, int height, int style);
    unsigned glyphIndex(int code) const;

    Engine* engine_ = nullptr;
    std::string file_;
    int style_ = 0;
    bool emboldenGlyphs_ = false;
    bool slantGlyphs_ = false;
    int height_ = 0;
    int baseline_ = 0;
    int underlineTop_ = 0;
    int underlineRows_ = 1;
    int maxWidth_ = 0;
    std::vector<int> advances_;
};

}  // namespace vexil::sys
