// Decoding image files into canvases: every fixture format, files cut short, hostile sizes and
// the hostile shapes that once crashed or hung FreeImage's readers.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "graphics/ImageFile.h"
#include "tests/support/ImageSamples.h"

namespace vexil::graphics {
namespace {

const std::string kImages = VEXIL_SOURCE_DIR "/tests/fixtures/images/";

std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::unique_ptr<Canvas> decode(const std::vector<uint8_t>& bytes, const std::string& name = "") {
    return decodeImage(bytes, name, PixelFormat::xrgb8888(), 0);
}

struct Fixture {
    const char* file;
    int width, height;  // 0, 0: FreeImage does not read the file
};

const Fixture kFixtures[] = {
    {"bmpsuite_pal8.bmp", 127, 64},
    {"bmpsuite_pal8rle.bmp", 127, 64},
    {"bmpsuite_rgb16-565.bmp", 127, 64},
    {"bmpsuite_rgb24.bmp", 127, 64},
    {"bmpsuite_rgb32.bmp", 127, 64},
    {"bmpsuite_rgba32-1.bmp", 0, 0},
    {"imagers_top_left.tga", 75, 70},
    {"oa_ceilingtech02_d.jpg", 201, 204},
    {"oa_decalitem.tga", 128, 128},
    {"oa_largerblock3b3dim.jpg", 512, 512},
    {"oa_sun.tga", 256, 256},
    {"pngsuite_basi6a08.png", 32, 32},
    {"pngsuite_basn3p08.png", 32, 32},
    {"pngsuite_basn4a08.png", 32, 32},
    {"pngsuite_basn6a08.png", 32, 32},
    {"pngsuite_tbrn2c08.png", 32, 32},
    {"raylib_spark_flame.png", 128, 128},
};

TEST(ImageFile, EveryFixtureDecodesAtItsSizeAndNoneCutShortDoes) {
    for (const Fixture& fixture : kFixtures) {
        SCOPED_TRACE(fixture.file);
        const std::vector<uint8_t> bytes = readFile(kImages + fixture.file);
        ASSERT_FALSE(bytes.empty());
        auto canvas = decode(bytes, fixture.file);
        if (fixture.width == 0) {
            EXPECT_FALSE(canvas);
            continue;
        }
        ASSERT_TRUE(canvas);
        EXPECT_EQ(canvas->width(), fixture.width);
        EXPECT_EQ(canvas->height(), fixture.height);
        for (size_t quarters : {1, 2, 3}) {
            const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + std::ptrdiff_t(bytes.size() * quarters / 4));
            EXPECT_FALSE(decode(cut, fixture.file)) << quarters << " quarters";
        }
    }
}

// The same pixels whichever way the file stores its rows: the 8-bit palette BMP, its RLE
// form and the 24-bit BMP are one picture.
TEST(ImageFile, RowsComeTopDownWhateverTheDepthOrCompression) {
    auto palette = decode(readFile(kImages + "bmpsuite_pal8.bmp"));
    auto rle = decode(readFile(kImages + "bmpsuite_pal8rle.bmp"));
    auto rgb = decode(readFile(kImages + "bmpsuite_rgb24.bmp"));
    ASSERT_TRUE(palette && rle && rgb);
    const std::vector<uint8_t> file = readFile(kImages + "bmpsuite_rgb24.bmp");
    for (int y : {0, 31, 63}) {
        for (int x : {0, 64, 126}) {
            const uint8_t* bgr = file.data() + 54 + (63 - y) * 384 + x * 3;
            const uint32_t argb = 0xFF000000u | uint32_t(bgr[2]) << 16 | uint32_t(bgr[1]) << 8 | bgr[0];
            EXPECT_EQ(rgb->readPixelFast(x, y), argb) << x << "," << y;
            EXPECT_EQ(palette->readPixelFast(x, y), rle->readPixelFast(x, y)) << x << "," << y;
        }
    }
}

// A BMP header claiming width x height pixels, with one row of data.
std::vector<uint8_t> bmpHeader(int32_t width, int32_t height) {
    std::vector<uint8_t> bytes(54 + 64, 0);
    auto put32 = [&](size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = uint8_t(value >> (8 * i));
    };
    bytes[0] = 'B', bytes[1] = 'M';
    put32(2, uint32_t(bytes.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, uint32_t(width));
    put32(22, uint32_t(height));
    bytes[26] = 1, bytes[28] = 24;
    return bytes;
}

// The smallest GIF: 1 x 1, a two-colour global table, a graphic control extension.
std::vector<uint8_t> gif(uint16_t width, uint16_t height) {
    std::vector<uint8_t> bytes = {'G',  'I', 'F', '8', '9',  'a',  1, 0, 1, 0,    0x80, 0, 0,    0xFF, 0xFF,
                                  0xFF, 0,   0,   0,   0x21, 0xF9, 4, 1, 0, 0,    0,    0, 0x2C, 0,    0,
                                  0,    0,   1,   0,   1,    0,    0, 2, 2, 0x44, 1,    0, 0x3B};
    bytes[32] = uint8_t(width), bytes[33] = uint8_t(width >> 8);
    bytes[34] = uint8_t(height), bytes[35] = uint8_t(height >> 8);
    return bytes;
}

TEST(ImageFile, RefusesHostileSizesAndWhatIsNoImage) {
    // GIF readers allocate before they read pixels: the image descriptor is checked first.
    auto small = decode(gif(1, 1));
    ASSERT_TRUE(small);
    EXPECT_EQ(small->width(), 1);
    EXPECT_FALSE(decode(gif(0xFFFF, 0xFFFF)));
    EXPECT_FALSE(decode(gif(20000, 1)));
    EXPECT_FALSE(decode(gif(8449, 1273)));  // more than 43 bytes of LZW codes can fill

    EXPECT_FALSE(decode(bmpHeader(100000, 1)));
    EXPECT_FALSE(decode(bmpHeader(16384, 16384)));  // each side allowed, the total is not
    EXPECT_FALSE(decode(bmpHeader(0x7FFFFFFF, -0x7FFFFFFF)));
    EXPECT_TRUE(decode(bmpHeader(4, 4)));   // 48 bytes of pixels are there
    EXPECT_FALSE(decode(bmpHeader(4, 8)));  // 96 are not
    EXPECT_FALSE(decode({}));
    EXPECT_FALSE(decode(std::vector<uint8_t>(100, 0xAB), "noise.png"));
    EXPECT_FALSE(loadImageFile(kImages + "missing.png", PixelFormat::xrgb8888(), 0));
    EXPECT_FALSE(loadImageFile(kImages, PixelFormat::xrgb8888(), 0));  // a folder
}

TEST(ImageFile, AGifWhoseDataStopsInsideABlockEndsPromptly) {
    // The LZW data announces blocks of 255 bytes that the file does not hold: the reader keeps
    // asking for bytes past the end, which must end its loop rather than feed it old ones.
    std::vector<uint8_t> bytes = gif(1, 1);
    bytes.resize(36);  // through the image descriptor's size
    for (uint8_t byte : {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x80, 0x80, 0x80, 0x80}) bytes.push_back(byte);
    bytes.insert(bytes.end(), 14, 0xFF);
    bytes.insert(bytes.end(), {0x00, 0x3B});
    EXPECT_FALSE(decode(bytes));
}

// Formats whose samples give no image: refused ones, and float pixels (HDR, PFM), which
// FreeImage has no conversion to 32 bits for.
bool givesNoImage(const std::string& sample) {
    for (const char* name :
         {"sample.psd", "sample.exr", "sample.iff", "sample.xpm", "sample.cut", "sample.hdr", "sample.pfm"}) {
        if (sample == name) return true;
    }
    return false;
}

TEST(ImageFile, EverySampleFormatDecodesAtItsSize) {
    for (const test::ImageSample& sample : test::imageSamples()) {
        SCOPED_TRACE(sample.name);
        auto canvas = decode(sample.bytes, sample.name);
        if (givesNoImage(sample.name)) {
            EXPECT_FALSE(canvas);
            continue;
        }
        ASSERT_TRUE(canvas);
        const bool koala = sample.name == "sample.koa";  // always a C64 screen
        EXPECT_EQ(canvas->width(), koala ? 320 : test::images::kSide);
        EXPECT_EQ(canvas->height(), koala ? 200 : test::images::kSide);
    }
}

// Each gives no image, promptly (the fuzzer replays them with a one-second limit), and loads
// go on working after them.
TEST(ImageFile, HostileFilesGiveNoImage) {
    using namespace test::hostile;
    struct Case {
        std::string what;
        std::vector<uint8_t> bytes;
        std::string name = "";
    };
    std::vector<Case> cases = {
        {"HDR with a negative height", hdrNegativeHeight()},
        {"ICO whose bitmap has 64 bits per pixel", icoWithDepth(64)},
        {"ICO whose bitmap has 48 bits per pixel", icoWithDepth(48)},
        {"ICO whose bitmap has a negative height", icoWithHeight(-32)},
        {"PSD with 64 bits per channel", psd(64, 0)},
        {"PSD marked RLE holding raw data", psd(16, 1)},
        {"CUT with more rows than its header", cutWithMoreRows(), "rows.cut"},
        {"24-bit Sun raster with a colour map", rasWithColourMap()},
    };
    const std::vector<uint8_t> xbm = test::images::xbm();
    for (size_t size = 1; size < xbm.size() - 4; size += 7) {
        cases.push_back({"XBM cut to " + std::to_string(size) + " bytes", cutShort(xbm, size), "cut.xbm"});
    }
    for (size_t offset = 0; offset < 320; offset += 2) {
        cases.push_back({"EXR with 0xFFFF at " + std::to_string(offset), exrWithFieldAtMaximum(offset)});
    }
    for (const test::ImageSample& sample : test::imageSamples()) {
        // These readers take the whole file in one read and decode what is there.
        if (sample.name != "sample.pcx" && sample.name != "sample.koa") {
            cases.push_back(
                {sample.name + " cut in half", cutShort(sample.bytes, sample.bytes.size() / 2), sample.name});
        }
        if (auto large = declaringLargeSize(sample); !large.empty()) {
            cases.push_back({sample.name + " declaring 16384 x 4096", std::move(large), sample.name});
        }
    }
    for (const Case& hostile : cases) {
        EXPECT_FALSE(decode(hostile.bytes, hostile.name)) << hostile.what;
    }
    EXPECT_TRUE(decode(test::images::xbm()));
}

}  // namespace
}  // namespace vexil::graphics
