// 24-bit BMP files: a 14-byte file header, a 40-byte information header, then the rows from
// the bottom up as blue, green, red, each row padded with zeros to a multiple of 4 bytes.
#include <cstdio>
#include <memory>
#include <vector>

#include "graphics/Canvas.h"

namespace vexil::graphics {
namespace {

constexpr uint32_t kHeadersSize = 54;

void put16(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

bool saveBmp(Canvas& canvas, const std::string& path) {
    canvas.syncForCpu();
    const uint32_t width = uint32_t(canvas.width()), height = uint32_t(canvas.height());
    const uint32_t rowBytes = (width * 3 + 3) & ~3u;

    std::vector<uint8_t> headers;
    headers.reserve(kHeadersSize);
    headers.push_back('B');
    headers.push_back('M');
    put32(headers, kHeadersSize + height * rowBytes);
    put16(headers, 0);
    put16(headers, 0);
    put32(headers, kHeadersSize);
    put32(headers, 40);
    put32(headers, width);
    put32(headers, height);
    put16(headers, 1);                              // planes
    put16(headers, 24);                             // bits per pixel
    for (int i = 0; i < 6; ++i) put32(headers, 0);  // compression and the rest

    std::unique_ptr<std::FILE, CloseFile> file(std::fopen(path.c_str(), "wb"));
    if (!file) return false;
    bool written = std::fwrite(headers.data(), 1, headers.size(), file.get()) == headers.size();
    std::vector<uint8_t> row(rowBytes, 0);
    const PixelFormat& format = canvas.format();
    for (int y = int(height) - 1; y >= 0 && written; --y) {
        const uint8_t* pixel = canvas.address(0, y);
        for (uint32_t x = 0; x < width; ++x, pixel += format.bytesPerPixel()) {
            const uint32_t argb = format.readPixel(pixel);
            row[x * 3] = uint8_t(argb);
            row[x * 3 + 1] = uint8_t(argb >> 8);
            row[x * 3 + 2] = uint8_t(argb >> 16);
        }
        written = std::fwrite(row.data(), 1, rowBytes, file.get()) == rowBytes;
    }
    written = std::fclose(file.release()) == 0 && written;
    if (!written) std::remove(path.c_str());  // no truncated pictures left behind
    return written;
}

}  // namespace vexil::graphics
