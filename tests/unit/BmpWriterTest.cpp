/*
 * Saves small canvases into a temporary directory, reads each file back as raw bytes and compares
 * header fields and pixel data with exact values. Multi-byte fields are put together from single
 * bytes, lowest first, so the checks do not depend on the machine's byte order.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "graphics/Canvas.h"

namespace vexil::graphics {
namespace {

class BmpWriter : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // directory, which TearDown deletes with all its contents.
        directory_ = std::filesystem::temp_directory_path() / ("vexil-bmp-" + std::to_string(getpid()));
        std::filesystem::create_directories(directory_);
    }
    void TearDown() override { std::filesystem::remove_all(directory_); }

    std::vector<uint8_t> save(Canvas& canvas) {
        const std::string path = (directory_ / "out.bmp").string();
        EXPECT_TRUE(saveBmp(canvas, path));
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    std::filesystem::path directory_;
};

// The index is not checked, so the tests assert the file size before they read fields. Bytes 70,
// 0, 0, 0 give 70.
uint32_t field32(const std::vector<uint8_t>& bytes, size_t at) {
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
}
uint16_t field16(const std::vector<uint8_t>& bytes, size_t at) { return uint16_t(bytes[at] | bytes[at + 1] << 8); }

TEST_F(BmpWriter, OnePixelGivesTheFiftyEightByteFile) {
    auto canvas = Canvas::create(1, 1, PixelFormat::rgb565());
    // Red 0xFF keeps five bits and reads back as 0xF8; green 0x80 and blue 0x40 have no low bits
    // to lose.
    canvas->writePixelFast(0, 0, 0xFFFF8040);
    const std::vector<uint8_t> bytes = save(*canvas);
    ASSERT_EQ(bytes.size(), 58u);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    EXPECT_EQ(field32(bytes, 2), 58u);   // file size
    EXPECT_EQ(field32(bytes, 6), 0u);    // two reserved words
    EXPECT_EQ(field32(bytes, 10), 54u);  // pixel data offset
    EXPECT_EQ(field32(bytes, 14), 40u);  // information header size
    EXPECT_EQ(field32(bytes, 18), 1u);   // width
    EXPECT_EQ(field32(bytes, 22), 1u);   // height, bottom-up
    EXPECT_EQ(field16(bytes, 26), 1u);   // planes
    EXPECT_EQ(field16(bytes, 28), 24u);  // bits per pixel
    // Covers the six four-byte fields from 30 to 50, up to where the pixel data starts.
    for (size_t at = 30; at < 54; at += 4) EXPECT_EQ(field32(bytes, at), 0u) << "field at " << at;
    // Blue, green, red as the surface reads back (565: low bits not replicated), one pad byte.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 54, bytes.end()), (std::vector<uint8_t>{0x40, 0x80, 0xF8, 0}));
}

TEST_F(BmpWriter, RowsGoBottomUpPaddedToFourBytes) {
    auto canvas = Canvas::create(2, 2, PixelFormat::argb8888());
    // The alpha bytes differ on purpose: none of them reaches the file or changes the colours
    // written.
    canvas->writePixelFast(0, 0, 0x00112233);
    canvas->writePixelFast(1, 0, 0xFF445566);
    canvas->writePixelFast(0, 1, 0x80778899);
    canvas->writePixelFast(1, 1, 0xFFAABBCC);
    const std::vector<uint8_t> bytes = save(*canvas);
    // Two pixels of 3 bytes make 6, padded to 8 per row, so 54 + 16 = 70 bytes.
    ASSERT_EQ(bytes.size(), 54u + 2 * 8);
    EXPECT_EQ(field32(bytes, 2), 70u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 54, bytes.end()),
              (std::vector<uint8_t>{0x99, 0x88, 0x77, 0xCC, 0xBB, 0xAA, 0, 0,  //
                                    0x33, 0x22, 0x11, 0x66, 0x55, 0x44, 0, 0}));
}

TEST_F(BmpWriter, ReportsAFileThatCannotBeCreated) {
    auto canvas = Canvas::create(3, 3, PixelFormat::rgb888());
    EXPECT_FALSE(saveBmp(*canvas, (directory_ / "missing" / "out.bmp").string()));
    // Here the path exists but is a directory, so opening it for writing fails too.
    EXPECT_FALSE(saveBmp(*canvas, directory_.string()));
}

}  // namespace
}  // namespace vexil::graphics
