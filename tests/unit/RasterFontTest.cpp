/*
 * Checks opening system fonts by family name or file path and rendering single glyphs into byte
 * cells. The metric tests compare advances within and between faces, while the glyph tests render
 * a character into a buffer of advance by height bytes and count or locate its ink. The exact file
 * names they expect require the Liberation faces to be installed.
 */
#include "sys/RasterFont.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace vexil::sys {
namespace {

// Ink pixels of one glyph cell.
int inkOf(const RasterFont& font, int code) {
    int width = font.advance(code);
    // The cell starts full of 7s, so render has to write the background as well as the ink: a
    // pixel it skipped would add 7 to the sum, and a space could not come out as 0.
    std::vector<uint8_t> cell(size_t(width * font.height()), 7);
    font.render(code, cell.data(), width);
    return std::accumulate(cell.begin(), cell.end(), 0);
}

// The row must lie within the font's height, as it indexes the cell directly.
bool inkInRow(const RasterFont& font, int code, int row) {
    int width = font.advance(code);
    std::vector<uint8_t> cell(size_t(width * font.height()));
    font.render(code, cell.data(), width);
    for (int x = 0; x < width; ++x)
        if (cell[size_t(row * width + x)]) return true;
    return false;
}

TEST(RasterFont, FamilyNamesResolveToMetricCompatibleFaces) {
    for (auto [family, file] : {std::pair{"courier", "LiberationMono-Regular.ttf"},
                                {"arial", "LiberationSans-Regular.ttf"},
                                {"times", "LiberationSerif-Regular.ttf"}}) {
        auto font = RasterFont::open(family, 12, 0);
        ASSERT_TRUE(font) << family;
        EXPECT_TRUE(font->file().ends_with(file)) << family << " gave " << font->file();
        EXPECT_EQ(font->height(), 12);
    }
    // Bold resolves to a face file of its own, not to the regular file with a flag.
    auto bold = RasterFont::open("courier", 12, kFontBold);
    ASSERT_TRUE(bold);
    EXPECT_TRUE(bold->file().ends_with("LiberationMono-Bold.ttf"));
}

TEST(RasterFont, AdvancesFollowTheFaceAndCodesOutsideTheRangeUseTheDefault) {
    auto mono = RasterFont::open("courier", 16, 0);
    auto sans = RasterFont::open("arial", 16, 0);
    ASSERT_TRUE(mono && sans);
    EXPECT_EQ(mono->advance('i'), mono->advance('W'));
    EXPECT_EQ(mono->maxWidth(), mono->advance('W'));
    EXPECT_LT(sans->advance('i'), sans->advance('W'));
    EXPECT_GE(sans->maxWidth(), sans->advance('W'));
    // Code 10 is a control character outside the font's range, so it takes the default character's
    // advance instead of zero or an error.
    EXPECT_EQ(sans->advance(10), sans->advance(sans->defaultCode()));
    EXPECT_FALSE(sans->hasGlyph(28));
    EXPECT_TRUE(sans->hasGlyph(0xE9));
    EXPECT_GT(inkOf(*sans, 0x80), 0);  // the euro sign of the Windows code page
}

TEST(RasterFont, GlyphsAreUnsmoothedCellsAndStylesChangeThem) {
    auto plain = RasterFont::open("arial", 20, 0);
    auto bold = RasterFont::open("arial", 20, kFontBold);
    auto underlined = RasterFont::open("arial", 20, kFontUnderline);
    ASSERT_TRUE(plain && bold && underlined);
    EXPECT_EQ(inkOf(*plain, ' '), 0);
    int ink = inkOf(*plain, 'A');
    EXPECT_GT(ink, 20);
    EXPECT_GT(inkOf(*bold, 'A'), ink);
    int underline = inkOf(*underlined, ' ');  // whole rows across the cell
    EXPECT_GT(underline, 0);
    // An underlined space has no ink but the line itself, so a count that divides by the advance
    // fits unbroken rows that join up with the neighbouring cells.
    EXPECT_EQ(underline % underlined->advance(' '), 0);
    EXPECT_FALSE(inkInRow(*plain, 'A', 0));  // the cell's internal leading stays clear
}

TEST(RasterFont, FilesOpenByPathAndMissingFilesFallBackToAFaceName) {
    auto byFamily = RasterFont::open("dejavu sans", 14, 0);
    ASSERT_TRUE(byFamily);
    // The path comes from the font just opened, so the test needs no installation directory of its
    // own.
    auto byPath = RasterFont::open(byFamily->file(), 14, 0);
    ASSERT_TRUE(byPath);
    EXPECT_EQ(byPath->advance('W'), byFamily->advance('W'));
    auto missing = RasterFont::open("fonts/no such font.ttf", 14, 0);
    EXPECT_TRUE(missing);  // like any unknown face name: the system's default face
}

}  // namespace
}  // namespace vexil::sys
