/*
 * Turns a font name into fixed-height cells of 0 and 1 bytes. open() resolves the name to a file,
 * directly or through fontconfig; load() then sizes the face, derives the cell metrics and
 * measures each code once, so that advance() is a table look-up. render() loads the glyph again
 * with the same flags and emboldening, which keeps the ink in step with the measured widths.
 * Loading overwrites the face's one glyph slot, even from const methods, so calls to render() on
 * one font must not overlap.
 */
#include "sys/RasterFont.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <utility>

#include "sys/LoadFailure.h"
#include "sys/SystemPaths.h"

namespace vexil::sys {

struct RasterFont::Engine {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // The face goes first, since closing the library would free it too. Either is null when load()
    // failed early.
    ~Engine() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

namespace {

constexpr int kDefaultHeight = 12;

// Windows-1252 codes 128-159; 0 where the code page has no character.
constexpr char16_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Outside 128-159 the code page agrees with Unicode. Code 128 gives 0x20AC; code 129 gives 0,
// which glyphIndex() turns into the missing glyph.
char32_t unicodeOf(int code) {
    if (code >= 128 && code < 160) return kCp1252High[code - 128];
    return char32_t(code);
}

// Rounds FreeType's 26.6 fixed point to the nearest pixel: 96 (1.5 pixels) gives 128 >> 6 = 2.
int pixels(FT_Pos value) { return int((value + 32) >> 6); }

// A name with a "." that is not a file: its face is the part before the first "." without
// directories.
std::string faceNameOf(const std::string& name) {
    // "fonts/arial.ttf" becomes "fonts/arial", then "arial".
    std::string beforeDot = name.substr(0, name.find('.'));
    size_t slash = beforeDot.find_last_of("/\\");
    return slash == std::string::npos ? beforeDot : beforeDot.substr(slash + 1);
}

struct MatchedFile {
    std::string path;
    int index = 0;
};

// A game bundle carries its fonts beside the executable (fonts/fonts.conf names them and
// includes the system's configuration), for systems without fonts of their own.
void useBundledFonts() {
    if (std::getenv("FONTCONFIG_FILE")) return;
    const std::filesystem::path config = std::filesystem::path(executablePath()).parent_path() / "fonts" / "fonts.conf";
    std::error_code ignored;
    if (std::filesystem::is_regular_file(config, ignored)) setenv("FONTCONFIG_FILE", config.c_str(), 0);
}

// fontconfig's configuration, loaded on first use and released when the process exits.
bool fontconfigReady() {
    struct Library {
        // The comma fixes the order: FcInit() reads FONTCONFIG_FILE, so the variable must be set
        // before it runs.
        bool ready = (useBundledFonts(), FcInit());
        ~Library() {
            if (ready) FcFini();
        }
    };
    static Library library;
    return library.ready;
}

// The families programs name most are matched to their metric-compatible Liberation faces by
// name, so that what else is installed (fontconfig may prefer other faces for these aliases)
// changes no program's text layout.
std::string substituteFamily(const std::string& family) {
    static constexpr std::pair<std::string_view, std::string_view> kSubstitutes[] = {
        {"courier", "Liberation Mono"},
        {"courier new", "Liberation Mono"},
        {"arial", "Liberation Sans"},
        {"helvetica", "Liberation Sans"},
        {"times", "Liberation Serif"},
        {"times new roman", "Liberation Serif"},
        {"arial narrow", "Liberation Sans Narrow"},
    };
    std::string lower = family;
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& [name, substitute] : kSubstitutes)
        if (lower == name) return std::string(substitute);
    return family;
}

MatchedFile matchFamily(const std::string& requested, int style) {
    MatchedFile matched;
    const std::string family = substituteFamily(requested);
    if (!fontconfigReady()) return matched;
    FcPattern* pattern = FcPatternCreate();
    if (!family.empty()) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, style & kFontBold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, style & kFontItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Both substitutions must precede FcFontMatch, which expects a pattern completed by the
    // configuration's rules and defaults.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    if (FcPattern* font = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch) matched.path = reinterpret_cast<char*>(file);
        FcPatternGetInteger(font, FC_INDEX, 0, &matched.index);
        FcChar8* found = nullptr;
        if (!family.empty() && FcPatternGetString(font, FC_FAMILY, 0, &found) == FcResultMatch &&
            FcStrCmpIgnoreCase(found, reinterpret_cast<const FcChar8*>(family.c_str())) != 0)
            noteLoadFailure("no font face \"" + requested + "\" is installed: \"" +
                            reinterpret_cast<const char*>(found) + "\" stands in for it");
        FcPatternDestroy(font);
    }
    FcPatternDestroy(pattern);
    return matched;
}

}  // namespace

std::unique_ptr<RasterFont> RasterFont::open(const std::string& name, int height, int style) {
    MatchedFile file;
    std::error_code error;
    // A name without a dot is never tried as a file, so a file called "arial" in the working
    // directory does not hide the family.
    if (name.find('.') != std::string::npos && std::filesystem::is_regular_file(name, error))
        file.path = name;
    else
        file = matchFamily(name.find('.') != std::string::npos ? faceNameOf(name) : name, style);
    if (file.path.empty()) return nullptr;
    std::unique_ptr<RasterFont> font(new RasterFont());
    if (!font->load(file.path, file.index, height == 0 ? kDefaultHeight : height, style)) return nullptr;
    return font;
}

RasterFont::~RasterFont() { delete engine_; }

bool RasterFont::load(const std::string& file, int faceIndex, int height, int style) {
    engine_ = new Engine();
    if (FT_Init_FreeType(&engine_->library) || FT_New_Face(engine_->library, file.c_str(), faceIndex, &engine_->face))
        return false;
    FT_Face face = engine_->face;
    // FreeType returns 0 for success, so this fails only when the face has neither character map.
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) && FT_Select_Charmap(face, FT_ENCODING_MS_SYMBOL)) return false;
    // CELL fits ascender plus descender into the height, NOMINAL scales the em square to it. The
    // shift converts to 26.6 units: 16 pixels become 1024.
    FT_Size_RequestRec request{height > 0 ? FT_SIZE_REQUEST_TYPE_CELL : FT_SIZE_REQUEST_TYPE_NOMINAL, 0,
                               FT_Long(std::min(std::abs(height), 4096)) << 6, 0, 0};
    if (FT_Request_Size(face, &request)) return false;
    file_ = file;
    style_ = style;
    // Styles are synthesized only when the face lacks them; a bold face would otherwise be
    // thickened twice.
    emboldenGlyphs_ = (style & kFontBold) && !(face->style_flags & FT_STYLE_FLAG_BOLD);
    slantGlyphs_ = (style & kFontItalic) && !(face->style_flags & FT_STYLE_FLAG_ITALIC);

    // FreeType's descender is negative below the baseline, hence the sign change. A cell of 16
    // with a descent of 3 puts the baseline at row 13.
    int ascent = pixels(face->size->metrics.ascender), descent = pixels(-face->size->metrics.descender);
    height_ = height > 0 ? height : ascent + descent;
    baseline_ = std::clamp(height_ - descent, 0, height_);
    FT_Fixed scale = face->size->metrics.y_scale;
    underlineRows_ = std::max(1, pixels(FT_MulFix(face->underline_thickness, scale)));
    int underlineCentre = baseline_ + std::max(1, pixels(-FT_MulFix(face->underline_position, scale)));
    // The clamp keeps the line inside the cell: with height 16, a centre at row 16 and 2 rows, the
    // top would be 15 but becomes 14.
    underlineTop_ = std::clamp(underlineCentre - underlineRows_ / 2, 0, std::max(0, height_ - underlineRows_));

    advances_.resize(kLastCode - kFirstCode + 1);
    for (int code = kFirstCode; code <= kLastCode; ++code) {
        int width = 0;
        // A glyph that cannot be loaded gets width 0. Emboldening widens the advance, so it must
        // come before the width is read.
        if (!FT_Load_Glyph(face, glyphIndex(code), FT_LOAD_TARGET_MONO)) {
            if (emboldenGlyphs_) FT_GlyphSlot_Embolden(face->glyph);
            width = pixels(face->glyph->advance.x);
        }
        advances_[code - kFirstCode] = width;
        maxWidth_ = std::max(maxWidth_, width);
    }
    return true;
}

unsigned RasterFont::glyphIndex(int code) const {
    FT_Face face = engine_->face;
    char32_t character = unicodeOf(code);
    // Symbol fonts keep their glyphs at 0xF000 plus the code, so 65 is looked up as 0xF041.
    if (face->charmap && face->charmap->encoding == FT_ENCODING_MS_SYMBOL) character = 0xF000 + unsigned(code);
    return character ? FT_Get_Char_Index(face, character) : 0;
}

int RasterFont::advance(int code) const {
    if (!hasGlyph(code)) code = kDefaultCode;
    return advances_[code - kFirstCode];
}

void RasterFont::render(int code, uint8_t* cell, int pitch) const {
    int width = advance(code);
    // Clears row by row because `pitch` may exceed the width; bytes beyond the cell stay
    // untouched.
    for (int row = 0; row < height_; ++row) std::memset(cell + row * pitch, 0, size_t(width));
    if (!hasGlyph(code)) code = kDefaultCode;
    FT_Face face = engine_->face;
    if (!FT_Load_Glyph(face, glyphIndex(code), FT_LOAD_TARGET_MONO)) {
        FT_GlyphSlot slot = face->glyph;
        // Both effects reshape the outline, so they must precede rendering to a bitmap. Slanting
        // leaves the advance alone, and ink leaning past the cell is cut off below.
        if (emboldenGlyphs_) FT_GlyphSlot_Embolden(slot);
        if (slantGlyphs_) FT_GlyphSlot_Oblique(slot);
        if (!FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) && slot->bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
            const FT_Bitmap& bitmap = slot->bitmap;
            for (int y = 0; y < int(bitmap.rows); ++y) {
                // bitmap_top counts rows from the baseline up to the bitmap's top: baseline 13 and
                // top 10 start at row 3.
                int row = baseline_ - slot->bitmap_top + y;
                if (row < 0 || row >= height_) continue;
                const uint8_t* bits = bitmap.buffer + y * bitmap.pitch;
                for (int x = 0; x < int(bitmap.width); ++x) {
                    int column = slot->bitmap_left + x;
                    // Eight pixels share a byte, leftmost in the highest bit: x = 10 tests byte 1
                    // with mask 0x20.
                    if (column >= 0 && column < width && (bits[x >> 3] & (0x80 >> (x & 7))))
                        cell[row * pitch + column] = 1;
                }
            }
        }
    }
    // Drawn last and across the full advance, so the line joins between neighbouring cells and
    // also runs under spaces.
    if (style_ & kFontUnderline)
        for (int row = underlineTop_; row < std::min(height_, underlineTop_ + underlineRows_); ++row)
            std::memset(cell + row * pitch, 1, size_t(width));
}

}  // namespace vexil::sys
