#include "graphics/ImageHeaders.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "graphics/Canvas.h"
#include "graphics/ImageFile.h"

namespace vexil::graphics {
namespace {

uint32_t little(std::span<const uint8_t> bytes, size_t at, int size) {
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes[at + size_t(i)];
    return value;
}

uint32_t big(std::span<const uint8_t> bytes, size_t at, int size) {
    uint32_t value = 0;
    for (int i = 0; i < size; ++i) value = value << 8 | bytes[at + size_t(i)];
    return value;
}

// The text lines of a file as its reader sees them: up to each '\n', which is dropped. Empty
// once the bytes end without a newline or a line is longer than `maxLength`.
class Lines {
public:
    Lines(std::span<const uint8_t> bytes, size_t maxLength) : bytes_(bytes), maxLength_(maxLength) {}

    std::optional<std::string> next() {
        const size_t left = bytes_.size() - position_;
        const size_t length = std::min(left, maxLength_ + 1);
        const auto* begin = reinterpret_cast<const char*>(bytes_.data()) + position_;
        const auto* newline = static_cast<const char*>(std::memchr(begin, '\n', length));
        if (!newline || size_t(newline - begin) > maxLength_) return std::nullopt;
        position_ += size_t(newline - begin) + 1;
        return std::string(begin, newline);
    }

private:
    std::span<const uint8_t> bytes_;
    size_t maxLength_;
    size_t position_ = 0;
};

}  // namespace

bool acceptableImageSize(int64_t width, int64_t height) {
    return width >= 1 && height >= 1 && width <= Canvas::kMaxSide && height <= Canvas::kMaxSide &&
           width * height <= kMaxImagePixels;
}

bool gifHeaderAcceptable(std::span<const uint8_t> bytes) {
    if (bytes.size() < 13) return false;
    size_t at = 13;
    if (bytes[10] & 0x80) at += 3u << ((bytes[10] & 7) + 1);
    while (at < bytes.size() && bytes[at] == 0x21) {
        at += 2;  // introducer and label, then sub-blocks up to an empty one
        while (at < bytes.size() && bytes[at] != 0) at += size_t(bytes[at]) + 1;
        ++at;
    }
    if (at + 9 >= bytes.size() || bytes[at] != 0x2C) return false;
    // The reader leaves what its LZW data does not reach blank, so a few bytes can declare a
    // large image; a 12-bit code gives at most 4096 pixels.
    constexpr int64_t kMaxPixelsPerByte = 4096;
    const int64_t width = little(bytes, at + 5, 2), height = little(bytes, at + 7, 2);
    return acceptableImageSize(width, height) && width * height <= kMaxPixelsPerByte * int64_t(bytes.size());
}

bool ddsHeaderAcceptable(std::span<const uint8_t> bytes) {
    return bytes.size() >= 20 && acceptableImageSize(little(bytes, 16, 4), little(bytes, 12, 4));
}

// The reader takes the lines after the "#?" signature line up to an empty one (or one that
// starts with a zero byte), then scans the next with %d into unsigned sides: a negative side
// becomes a huge row count over a bitmap allocated at its absolute size.
bool hdrHeaderAcceptable(std::span<const uint8_t> bytes) {
    constexpr size_t kMaxLine = 255;  // with its newline, what the reader's line buffer holds
    Lines lines(bytes, kMaxLine);
    auto line = lines.next();
    if (!line || !line->starts_with("#?")) return false;
    do {
        line = lines.next();
        if (!line) return false;
    } while (!line->empty() && line->front() != '\0');
    line = lines.next();
    if (!line) return false;
    int first = 0, second = 0;
    if (std::sscanf(line->c_str(), "-Y %d +X %d", &first, &second) < 2 &&
        std::sscanf(line->c_str(), "+X %d +Y %d", &first, &second) < 2) {
        return false;
    }
    return acceptableImageSize(first, second);
}

// The reader loads the first icon. A bitmap of a depth other than 1, 4, 8, 16, 24 or 32 is
// allocated at 8 bits but read at its declared depth, past the end of the pixels; a negative
// height makes the read size wrap.
bool icoHeaderAcceptable(std::span<const uint8_t> bytes) {
    constexpr size_t kDirectory = 6, kEntry = 16, kBitmapHeader = 40;
    if (bytes.size() < kDirectory + kEntry || little(bytes, 4, 2) == 0) return false;
    const size_t offset = little(bytes, kDirectory + 12, 4);
    if (offset > bytes.size() || bytes.size() - offset < kBitmapHeader) return false;
    static constexpr uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (std::memcmp(bytes.data() + offset, kPngSignature, sizeof kPngSignature) == 0) return true;
    const auto width = int32_t(little(bytes, offset + 4, 4)), height = int32_t(little(bytes, offset + 8, 4));
    const uint32_t depth = little(bytes, offset + 14, 2);
    const bool allocatedAsDeclared =
        depth == 1 || depth == 4 || depth == 8 || depth == 16 || depth == 24 || depth == 32;
    return allocatedAsDeclared && acceptableImageSize(width, height / 2);  // colour and mask rows
}

// The reader allocates each chunk's declared length before it compares it with the data, and
// reads on until MEND (or, in a JNG, until a read past the end fails its CRC check).
bool pngChunksWithinData(std::span<const uint8_t> bytes) {
    constexpr size_t kSignature = 8, kChunkFrame = 12;  // length, type, CRC
    size_t at = kSignature;
    while (at < bytes.size()) {
        if (bytes.size() - at < kChunkFrame) return false;
        const uint32_t length = big(bytes, at, 4);
        if (length > bytes.size() - at - kChunkFrame) return false;
        if (std::memcmp(bytes.data() + at + 4, "MEND", 4) == 0) return true;
        at += kChunkFrame + length;
    }
    return at == bytes.size();
}

// The reader decodes pixel by pixel, zeros past the end, so the channels must fit the data
// at the best run-length coding (a two-byte run of 127).
bool sgiHeaderAcceptable(std::span<const uint8_t> bytes) {
    if (bytes.size() < 12) return false;
    const int64_t bytesPerChannel = bytes[3], dimensions = big(bytes, 4, 2), width = big(bytes, 6, 2);
    const int64_t height = dimensions < 2 ? 1 : big(bytes, 8, 2), channels = dimensions < 3 ? 1 : big(bytes, 10, 2);
    return acceptableImageSize(width, height) &&
           width * height * channels * bytesPerChannel <= 64 * int64_t(bytes.size());
}

// The reader copies an RGB colour map into the palette, which only images of 1 and 8 bits have,
// and reads a raw colour map whole into a buffer of its declared length.
bool rasHeaderAcceptable(std::span<const uint8_t> bytes) {
    constexpr size_t kHeader = 32;
    constexpr uint32_t kRgbColourMap = 1;
    if (bytes.size() < kHeader) return false;
    const uint32_t depth = big(bytes, 12, 4), mapType = big(bytes, 24, 4), mapLength = big(bytes, 28, 4);
    return (mapType != kRgbColourMap || depth <= 8) && mapLength <= bytes.size() - kHeader;
}

// Type 0, no extension headers, then width and height as multi-byte integers (which the reader
// cuts to 16 bits); its rows are one bit a pixel, uncompressed, read one row at a time.
bool wbmpHeaderAcceptable(std::span<const uint8_t> bytes) {
    size_t at = 0;
    auto multiByte = [&]() -> std::optional<uint32_t> {
        uint32_t value = 0;
        while (at < bytes.size()) {
            const uint8_t octet = bytes[at++];
            value += octet & 0x7F;
            if (!(octet & 0x80)) return value;
            value <<= 7;
        }
        return std::nullopt;
    };
    const auto type = multiByte();
    if (!type || *type != 0 || at >= bytes.size() || (bytes[at++] & 0x80)) return false;
    const auto width = multiByte(), height = multiByte();
    if (!width || !height) return false;
    const int64_t columns = uint16_t(*width), rows = uint16_t(*height);
    return acceptableImageSize(columns, rows) && (columns + 7) / 8 * rows <= int64_t(bytes.size() - at);
}

// The reader keeps the last "#define NAME_width N" and "..._height N" before the line that
// declares the bits, whose length it computes in int from them. Lines it cannot hold whole are
// refused: it reads them in pieces and writes one byte past its buffer.
bool xbmHeaderAcceptable(std::span<const uint8_t> bytes) {
    constexpr size_t kMaxLine = 509;
    Lines lines(bytes, kMaxLine);
    int width = -1, height = -1;
    for (auto line = lines.next(); line; line = lines.next()) {
        char name[512];
        int value = 0;
        if (std::sscanf(line->c_str(), "#define %511s %d", name, &value) == 2) {
            const char* underscore = std::strrchr(name, '_');
            const std::string_view suffix = underscore ? underscore + 1 : name;
            if (suffix == "width") width = value;
            if (suffix == "height") height = value;
            continue;
        }
        if (std::sscanf(line->c_str(), "static short %511s = {", name) == 1 ||
            std::sscanf(line->c_str(), "static char %511s = {", name) == 1 ||
            std::sscanf(line->c_str(), "static unsigned char %511s = {", name) == 1) {
            return acceptableImageSize(width, height);
        }
    }
    return false;
}

}  // namespace vexil::graphics
