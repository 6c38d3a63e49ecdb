/*
 * Checks how a pixel format built from a depth and channel masks converts between 32-bit ARGB
 * colours and raw pixels. The tests pin the shifts, widths and fill bits derived from the masks,
 * then write colours into a four-byte buffer, read them back and check the byte order. The last
 * one holds writePixel and readPixel against the longer path through fromArgb, storeRaw, loadRaw
 * and toArgb.
 */
#include "graphics/PixelFormat.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>

namespace vexil::graphics {
namespace {

TEST(PixelFormat, ChannelsAndFillFollowTheMasks) {
    const PixelFormat rgb565 = PixelFormat::rgb565();
    EXPECT_EQ(rgb565.bytesPerPixel(), 2);
    EXPECT_EQ(rgb565.red().shift, 11);
    EXPECT_EQ(rgb565.red().width, 5);
    EXPECT_EQ(rgb565.green().shift, 5);
    EXPECT_EQ(rgb565.green().width, 6);
    EXPECT_EQ(rgb565.blue().width, 5);
    EXPECT_EQ(rgb565.alpha().width, 0);
    // Without an alpha mask the fill supplies 0xFF in the top byte, so pixels read back opaque;
    // argb4444 has a mask for every channel and fills nothing.
    EXPECT_EQ(rgb565.fill(), 0xFF000000u);

    const PixelFormat argb4444 = PixelFormat::argb4444();
    EXPECT_EQ(argb4444.alpha().shift, 12);
    EXPECT_EQ(argb4444.alpha().width, 4);
    EXPECT_EQ(argb4444.fill(), 0u);

    EXPECT_EQ(PixelFormat::rgb888().bytesPerPixel(), 3);
    EXPECT_TRUE(PixelFormat::rgb888().isStandard());
    EXPECT_TRUE(PixelFormat::argb8888().isStandard());
    EXPECT_FALSE(PixelFormat::rgb565().isStandard());

    // A colour channel without a mask reads back at full intensity.
    EXPECT_EQ(PixelFormat(16, 0, 0xF800, 0x07E0, 0).fill(), 0xFF0000FFu);
    EXPECT_THROW(PixelFormat(8, 0, 0xE0, 0x1C, 0x03), std::invalid_argument);
}

struct RoundTrip {
    PixelFormat format;
    uint32_t written, readBack;
};

// A channel keeps its top bits and reads back with zeros below them. For 0x12345678 in rgb565, red
// 0x34 is cut to 6 in five bits and returns as 0x30, green 0x56 keeps six bits and returns as
// 0x54, and the absent alpha reads as 0xFF. A one-bit alpha returns 0x80 or 0x00, never 0xFF.
TEST(PixelFormat, ArgbRoundTripKeepsEachFormatsPrecisionWithoutReplicatingLowBits) {
    const RoundTrip cases[] = {
        {PixelFormat::rgb565(), 0xFFFFFFFF, 0xFFF8FCF8},   {PixelFormat::rgb565(), 0x12345678, 0xFF305478},
        {PixelFormat::xrgb1555(), 0x12345678, 0xFF305078}, {PixelFormat::argb1555(), 0x12345678, 0x00305078},
        {PixelFormat::argb1555(), 0x80FFFFFF, 0x80F8F8F8}, {PixelFormat::argb4444(), 0x12345678, 0x10305070},
        {PixelFormat::rgb888(), 0x12345678, 0xFF345678},   {PixelFormat::xrgb8888(), 0x12345678, 0xFF345678},
        {PixelFormat::argb8888(), 0x12345678, 0x12345678},
    };
    for (const RoundTrip& c : cases) {
        std::array<uint8_t, 4> bytes{};
        c.format.writePixel(bytes.data(), c.written);
        EXPECT_EQ(c.format.readPixel(bytes.data()), c.readBack)
            << "depth " << c.format.depth() << " red mask " << std::hex << c.format.red().mask << " written "
            << c.written;
    }
}

TEST(PixelFormat, RawLayoutIsLittleEndianWithTheTopByteOfXrgbZero) {
    // The 0xEE filler shows which bytes a write touches: rgb888 must leave the fourth alone, as in
    // a packed row it belongs to the next pixel.
    std::array<uint8_t, 4> bytes{0xEE, 0xEE, 0xEE, 0xEE};
    PixelFormat::rgb888().writePixel(bytes.data(), 0xAB112233);
    EXPECT_EQ(bytes, (std::array<uint8_t, 4>{0x33, 0x22, 0x11, 0xEE}));

    PixelFormat::xrgb8888().writePixel(bytes.data(), 0xAB112233);
    EXPECT_EQ(bytes, (std::array<uint8_t, 4>{0x33, 0x22, 0x11, 0x00}));

    EXPECT_EQ(PixelFormat::rgb565().fromArgb(0xFFFF0000), 0xF800u);
    EXPECT_EQ(PixelFormat::argb4444().fromArgb(0xFF00FF00), 0xF0F0u);
}

// The fast routines of the standard layouts give the same bits as the general conversions.
TEST(PixelFormat, PixelRoutinesMatchTheConversions) {
    // The last format has red in its lowest byte, the reverse of rgb888 at the same depth, so a
    // routine picked by depth alone would swap red and blue.
    const PixelFormat formats[] = {PixelFormat::rgb565(),   PixelFormat::xrgb1555(),
                                   PixelFormat::argb1555(), PixelFormat::argb4444(),
                                   PixelFormat::rgb888(),   PixelFormat::xrgb8888(),
                                   PixelFormat::argb8888(), PixelFormat(24, 0, 0xFF, 0xFF00, 0xFF0000)};
    const uint32_t colours[] = {0, 0xFFFFFFFF, 0x12345678, 0x80FF0000, 0x7F00FF00, 0x000000FF, 0xFEDCBA98};
    for (const PixelFormat& format : formats) {
        for (uint32_t colour : colours) {
            std::array<uint8_t, 4> viaRoutine{}, viaConversion{};
            format.writePixel(viaRoutine.data(), colour);
            format.storeRaw(viaConversion.data(), format.fromArgb(colour));
            EXPECT_EQ(viaRoutine, viaConversion) << std::hex << colour;
            EXPECT_EQ(format.readPixel(viaRoutine.data()), format.toArgb(format.loadRaw(viaRoutine.data())));
        }
    }
}

}  // namespace
}  // namespace vexil::graphics
