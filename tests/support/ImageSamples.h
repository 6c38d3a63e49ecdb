// Small image files of every format the image loader reads, made on the spot: FreeImage's
// writers for the formats it writes, hand-made bytes for the ones it only reads; and hostile
// variants of them (fields at odd values, files cut short).
#pragma once

#include <FreeImage.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace vexil::test {

struct ImageSample {
    std::string name;  // "sample.EXT": the extension picks the format where the content does not
    std::vector<uint8_t> bytes;
};

namespace images {

using Bytes = std::vector<uint8_t>;

inline void putLittle(Bytes& bytes, size_t at, uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes[at + size_t(i)] = uint8_t(value >> (8 * i));
}
inline void putBig(Bytes& bytes, size_t at, uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes[at + size_t(i)] = uint8_t(value >> (8 * (size - 1 - i)));
}
inline uint32_t big(const Bytes& bytes, size_t at, int size) {
    uint32_t value = 0;
    for (int i = 0; i < size; ++i) value = value << 8 | bytes[at + size_t(i)];
    return value;
}
inline void append(Bytes& bytes, const std::string& text) { bytes.insert(bytes.end(), text.begin(), text.end()); }

constexpr int kSide = 16;

inline uint8_t red(int x, int y) { return uint8_t(x * 16 + y); }
inline uint8_t green(int, int y) { return uint8_t(y * 16); }
inline uint8_t blue(int x, int y) { return uint8_t((x * y) & 0xFF); }

// The 16 x 16 picture every sample holds, as a 24-bit FreeImage bitmap.
inline FIBITMAP* picture() {
    FIBITMAP* bitmap = FreeImage_Allocate(kSide, kSide, 24);
    for (int y = 0; y < kSide; ++y) {
        BYTE* row = FreeImage_GetScanLine(bitmap, kSide - 1 - y);
        for (int x = 0; x < kSide; ++x) {
            row[3 * x + FI_RGBA_RED] = red(x, y);
            row[3 * x + FI_RGBA_GREEN] = green(x, y);
            row[3 * x + FI_RGBA_BLUE] = blue(x, y);
        }
    }
    return bitmap;
}

// The picture as FreeImage writes it in `format`, at a depth the writer takes; empty when it
// writes nothing.
inline Bytes written(FREE_IMAGE_FORMAT format, int flags = 0) {
    FIBITMAP* bitmap = picture();
    FIBITMAP* converted = nullptr;
    if (format == FIF_EXR || format == FIF_HDR || format == FIF_PFM) {
        converted = FreeImage_ConvertToRGBF(bitmap);
    } else if (!FreeImage_FIFSupportsExportBPP(format, 24)) {
        converted = FreeImage_FIFSupportsExportBPP(format, 8) ? FreeImage_ColorQuantize(bitmap, FIQ_WUQUANT)
                                                              : FreeImage_Threshold(bitmap, 128);
    }
    FIMEMORY* memory = FreeImage_OpenMemory();
    Bytes bytes;
    if (FreeImage_SaveToMemory(format, converted ? converted : bitmap, memory, flags)) {
        BYTE* data = nullptr;
        DWORD size = 0;
        FreeImage_AcquireMemory(memory, &data, &size);
        bytes.assign(data, data + size);
    }
    FreeImage_CloseMemory(memory);
    if (converted) FreeImage_Unload(converted);
    FreeImage_Unload(bitmap);
    return bytes;
}

inline Bytes xbm(const std::string& name = "s", int width = kSide, int height = kSide) {
    std::string text = "#define " + name + "_width " + std::to_string(width) + "\n#define " + name + "_height " +
                       std::to_string(height) + "\nstatic char " + name + "_bits[] = {\n";
    const int bytes = (width + 7) / 8 * height;
    for (int i = 0; i < bytes; ++i) {
        char value[8];
        std::snprintf(value, sizeof value, "0x%02x", (i * 37) & 0xFF);
        text += std::string(i % 12 == 0 ? "  " : " ") + value + (i + 1 < bytes ? "," : "") + (i % 12 == 11 ? "\n" : "");
    }
    text += " };\n";
    return Bytes(text.begin(), text.end());
}

// ZSoft PCX, 8 bits in three planes, each row run-length coded as single literal bytes.
inline Bytes pcx() {
    Bytes bytes(128, 0);
    bytes[0] = 0x0A, bytes[1] = 5, bytes[2] = 1, bytes[3] = 8;
    putLittle(bytes, 8, kSide - 1, 2);
    putLittle(bytes, 10, kSide - 1, 2);
    putLittle(bytes, 12, 72, 2);
    putLittle(bytes, 14, 72, 2);
    bytes[65] = 3;
    putLittle(bytes, 66, kSide, 2);
    putLittle(bytes, 68, 1, 2);
    for (int y = 0; y < kSide; ++y) {
        for (int plane = 0; plane < 3; ++plane) {
            for (int x = 0; x < kSide; ++x) {
                const uint8_t value = plane == 0 ? red(x, y) : plane == 1 ? green(x, y) : blue(x, y);
                if (value >= 0xC0) bytes.push_back(0xC1);  // a run of one
                bytes.push_back(value);
            }
        }
    }
    return bytes;
}

// Sun raster, 24 bits, rows in BGR order.
inline Bytes ras() {
    Bytes bytes(32, 0);
    putBig(bytes, 0, 0x59A66A95, 4);
    putBig(bytes, 4, kSide, 4);
    putBig(bytes, 8, kSide, 4);
    putBig(bytes, 12, 24, 4);
    putBig(bytes, 16, kSide * kSide * 3, 4);
    putBig(bytes, 20, 1, 4);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) bytes.insert(bytes.end(), {blue(x, y), green(x, y), red(x, y)});
    }
    return bytes;
}

// DirectDraw surface, uncompressed 32-bit ARGB.
inline Bytes dds() {
    Bytes bytes(128, 0);
    std::memcpy(bytes.data(), "DDS ", 4);
    putLittle(bytes, 4, 124, 4);
    putLittle(bytes, 8, 0x100F, 4);  // caps, height, width, pitch, pixel format
    putLittle(bytes, 12, kSide, 4);
    putLittle(bytes, 16, kSide, 4);
    putLittle(bytes, 20, kSide * 4, 4);
    putLittle(bytes, 76, 32, 4);
    putLittle(bytes, 80, 0x41, 4);  // RGB with alpha
    putLittle(bytes, 88, 32, 4);
    putLittle(bytes, 92, 0x00FF0000, 4);
    putLittle(bytes, 96, 0x0000FF00, 4);
    putLittle(bytes, 100, 0x000000FF, 4);
    putLittle(bytes, 104, 0xFF000000, 4);
    putLittle(bytes, 108, 0x1000, 4);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) bytes.insert(bytes.end(), {blue(x, y), green(x, y), red(x, y), 0xFF});
    }
    return bytes;
}

// SGI image, three channels stored plane after plane, rows bottom-up.
inline Bytes sgi() {
    Bytes bytes(512, 0);
    putBig(bytes, 0, 474, 2);
    bytes[3] = 1;  // bytes per channel
    putBig(bytes, 4, 3, 2);
    putBig(bytes, 6, kSide, 2);
    putBig(bytes, 8, kSide, 2);
    putBig(bytes, 10, 3, 2);
    putBig(bytes, 16, 255, 4);
    for (int plane = 0; plane < 3; ++plane) {
        for (int y = kSide - 1; y >= 0; --y) {
            for (int x = 0; x < kSide; ++x)
                bytes.push_back(plane == 0 ? red(x, y) : plane == 1 ? green(x, y) : blue(x, y));
        }
    }
    return bytes;
}

// Dr. Halo CUT, 8-bit grey, each row one literal packet and an end-of-row mark.
inline Bytes cut() {
    Bytes bytes(8, 0);
    putLittle(bytes, 0, kSide, 2);
    putLittle(bytes, 2, kSide, 2);
    for (int y = 0; y < kSide; ++y) {
        bytes.push_back(kSide);
        for (int x = 0; x < kSide; ++x) bytes.push_back(green(x, y));
        bytes.insert(bytes.end(), {0, 0, 0});
    }
    return bytes;
}

// Koala Painter (C64 multicolour): load address, bitmap, screen and colour memory, background.
inline Bytes koala() {
    Bytes bytes = {0x00, 0x60};
    for (int i = 0; i < 10001; ++i) bytes.push_back(uint8_t(i * 7));
    return bytes;
}

// IFF ILBM with a four-colour map and two uncompressed bit planes.
inline Bytes iff() {
    Bytes body;
    for (int y = 0; y < kSide; ++y) {
        for (int plane = 0; plane < 2; ++plane)
            body.insert(body.end(), {uint8_t(0x0F << plane), uint8_t(y * 9 + plane)});
    }
    Bytes bytes;
    auto chunk = [&](const char* id, const Bytes& data) {
        append(bytes, std::string(id, 4));
        Bytes size(4);
        putBig(size, 0, uint32_t(data.size()), 4);
        bytes.insert(bytes.end(), size.begin(), size.end());
        bytes.insert(bytes.end(), data.begin(), data.end());
        if (data.size() % 2) bytes.push_back(0);
    };
    Bytes header(20, 0);
    putBig(header, 0, kSide, 2);
    putBig(header, 2, kSide, 2);
    header[8] = 2;  // planes
    header[14] = 10, header[15] = 11;
    putBig(header, 16, kSide, 2);
    putBig(header, 18, kSide, 2);
    append(bytes, "FORM");
    bytes.resize(bytes.size() + 4);
    append(bytes, "ILBM");
    chunk("BMHD", header);
    chunk("CMAP", {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255});
    chunk("BODY", body);
    putBig(bytes, 4, uint32_t(bytes.size() - 8), 4);
    return bytes;
}

// Photoshop RGB file of `depth` bits per channel, with the `compression` its image data is
// marked with, holding raw planes (FreeImage's PSD writer leaks).
inline Bytes psd(int depth, int compression) {
    Bytes bytes(26, 0);
    std::memcpy(bytes.data(), "8BPS", 4);
    putBig(bytes, 4, 1, 2);
    putBig(bytes, 12, 3, 2);
    putBig(bytes, 14, kSide, 4);
    putBig(bytes, 18, kSide, 4);
    putBig(bytes, 22, uint32_t(depth), 2);
    putBig(bytes, 24, 3, 2);
    bytes.resize(26 + 3 * 4 + 2, 0);  // empty colour mode data, image resources and layers
    putBig(bytes, bytes.size() - 2, uint32_t(compression), 2);
    for (int plane = 0; plane < 3; ++plane) {
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                const uint8_t value = plane == 0 ? red(x, y) : plane == 1 ? green(x, y) : blue(x, y);
                for (int byte = 0; byte < std::max(depth / 8, 1); ++byte) bytes.push_back(value);
            }
        }
    }
    return bytes;
}

}  // namespace images

// One file of every format the loader reads that can be made here.
inline std::vector<ImageSample> imageSamples() {
    using namespace images;
    std::vector<ImageSample> samples;
    // FreeImage's JPEG 2000 and JPEG XR writers write nothing here (and the latter copies
    // between overlapping buffers); its PSD writer leaks.
    for (FREE_IMAGE_FORMAT type :
         {FIF_BMP,    FIF_ICO,   FIF_JPEG, FIF_JNG,  FIF_PBM, FIF_PBMRAW, FIF_PGM, FIF_PGMRAW, FIF_PNG, FIF_PPM,
          FIF_PPMRAW, FIF_TARGA, FIF_TIFF, FIF_WBMP, FIF_XPM, FIF_GIF,    FIF_HDR, FIF_EXR,    FIF_PFM, FIF_WEBP}) {
        const bool ascii = type == FIF_PBM || type == FIF_PGM || type == FIF_PPM;
        Bytes bytes = written(type, ascii ? PNM_SAVE_ASCII : 0);
        if (bytes.empty()) continue;
        const std::string extensions = FreeImage_GetFIFExtensionList(type);
        const bool raw = type == FIF_PBMRAW || type == FIF_PGMRAW || type == FIF_PPMRAW;
        samples.push_back({std::string(raw ? "sample-raw." : "sample.") + extensions.substr(0, extensions.find(',')),
                           std::move(bytes)});
    }
    samples.push_back({"sample-rle.tga", written(FIF_TARGA, TARGA_SAVE_RLE)});
    samples.push_back({"sample.psd", psd(8, 0)});
    samples.push_back({"sample.xbm", xbm()});
    samples.push_back({"sample.pcx", pcx()});
    samples.push_back({"sample.ras", ras()});
    samples.push_back({"sample.dds", dds()});
    samples.push_back({"sample.sgi", sgi()});
    samples.push_back({"sample.cut", cut()});
    samples.push_back({"sample.koa", koala()});
    samples.push_back({"sample.iff", iff()});
    return samples;
}

// Hostile files whose shapes once crashed or hung FreeImage's readers.
namespace hostile {

using images::Bytes;

// Radiance HDR whose resolution line gives a negative height.
inline Bytes hdrNegativeHeight() {
    Bytes bytes;
    images::append(bytes, "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y -5 +X 8\n");
    bytes.resize(bytes.size() + 8 * 5 * 4, 0x80);
    return bytes;
}

// An icon with `value` put into the `size` bytes at `at` of its bitmap header.
inline Bytes icoWithBitmapField(size_t at, uint32_t value, int size) {
    Bytes bytes = images::written(FIF_ICO);
    const size_t offset = bytes[18] | bytes[19] << 8 | bytes[20] << 16 | size_t(bytes[21]) << 24;
    images::putLittle(bytes, offset + at, value, size);
    return bytes;
}
inline Bytes icoWithDepth(int depth) { return icoWithBitmapField(14, uint32_t(depth), 2); }
inline Bytes icoWithHeight(int height) { return icoWithBitmapField(8, uint32_t(height), 4); }

using images::psd;

// Sun raster of 24 bits with an RGB colour map, which only palette images have.
inline Bytes rasWithColourMap() {
    Bytes bytes = images::ras();
    images::putBig(bytes, 24, 1, 4);
    images::putBig(bytes, 28, 3 * 256, 4);
    return bytes;
}

// Dr. Halo CUT declaring one row of 4096 pixels, over the sample's 16 rows of 16.
inline Bytes cutWithMoreRows() {
    Bytes bytes = images::cut();
    images::putLittle(bytes, 0, 4096, 2);
    images::putLittle(bytes, 2, 1, 2);
    return bytes;
}

// OpenEXR with the 16 bits at `offset` set to 0xFFFF.
inline Bytes exrWithFieldAtMaximum(size_t offset) {
    Bytes bytes = images::written(FIF_EXR);
    if (offset + 2 <= bytes.size()) bytes[offset] = bytes[offset + 1] = 0xFF;
    return bytes;
}

// The sample declaring 16384 x 4096 pixels (within the loader's limits) over the data it has;
// empty for formats not listed.
inline Bytes declaringLargeSize(const ImageSample& sample) {
    using images::putBig, images::putLittle;
    Bytes bytes = sample.bytes;
    const std::string extension = sample.name.substr(sample.name.rfind('.'));
    if (extension == ".sgi") {
        putBig(bytes, 6, 16384, 2), putBig(bytes, 8, 4096, 2);
    } else if (extension == ".tga") {
        putLittle(bytes, 12, 16384, 2), putLittle(bytes, 14, 4096, 2);
    } else if (extension == ".pcx") {
        putLittle(bytes, 8, 16383, 2), putLittle(bytes, 10, 4095, 2), putLittle(bytes, 66, 16384, 2);
    } else if (extension == ".ras") {
        putBig(bytes, 4, 16384, 4), putBig(bytes, 8, 4096, 4);
    } else if (extension == ".cut") {
        putLittle(bytes, 0, 16384, 2), putLittle(bytes, 2, 4096, 2);
    } else if (extension == ".bmp") {
        putLittle(bytes, 18, 16384, 4), putLittle(bytes, 22, 4096, 4);
    } else {
        return {};
    }
    return bytes;
}

inline Bytes cutShort(Bytes bytes, size_t size) {
    bytes.resize(std::min(bytes.size(), size));
    return bytes;
}

}  // namespace hostile
}  // namespace vexil::test
