// How a surface stores a pixel: depth, channel masks, and exact conversions between 32-bit
// ARGB colours (0xAARRGGBB) and raw surface values.
#pragma once

#include <cstdint>
#include <cstring>

namespace vexil::graphics {

struct Channel {
    uint32_t mask = 0;
    int shift = 0;     // position of the mask's lowest set bit
    int width = 0;     // number of set bits
    int position = 0;  // where the channel sits in ARGB: 24, 16, 8 or 0
};

class PixelFormat {
public:
    // depth 16, 24 or 32 (std::invalid_argument otherwise); mask bits beyond the depth are dropped.
    PixelFormat(int depth, uint32_t alphaMask, uint32_t redMask, uint32_t greenMask, uint32_t blueMask);

    static PixelFormat rgb565() { return {16, 0, 0xF800, 0x07E0, 0x001F}; }
    static PixelFormat xrgb1555() { return {16, 0, 0x7C00, 0x03E0, 0x001F}; }
    static PixelFormat argb1555() { return {16, 0x8000, 0x7C00, 0x03E0, 0x001F}; }
    static PixelFormat argb4444() { return {16, 0xF000, 0x0F00, 0x00F0, 0x000F}; }
    static PixelFormat rgb888() { return {24, 0, 0xFF0000, 0xFF00, 0xFF}; }
    static PixelFormat xrgb8888() { return {32, 0, 0xFF0000, 0xFF00, 0xFF}; }
    static PixelFormat argb8888() { return {32, 0xFF000000, 0xFF0000, 0xFF00, 0xFF}; }

    int depth() const { return depth_; }
    int bytesPerPixel() const { return bytesPerPixel_; }
    const Channel& alpha() const { return channels_[0]; }
    const Channel& red() const { return channels_[1]; }
    const Channel& green() const { return channels_[2]; }
    const Channel& blue() const { return channels_[3]; }
    // Bits OR-ed into every colour read back: opaque alpha without an alpha mask, full
    // intensity for a colour channel without a mask.
    uint32_t fill() const { return fill_; }
    // Red 0xFF0000, green 0xFF00, blue 0xFF, alpha 0 or 0xFF000000.
    bool isStandard() const { return standard_; }

    uint32_t fromArgb(uint32_t argb) const;
    uint32_t toArgb(uint32_t pixel) const;

    // One pixel at `at` (bytesPerPixel bytes, little-endian), converted.
    void writePixel(uint8_t* at, uint32_t argb) const { write_(*this, at, argb); }
    uint32_t readPixel(const uint8_t* at) const { return read_(*this, at); }

    // One pixel's raw value, no conversion.
    void storeRaw(uint8_t* at, uint32_t pixel) const { storeRaw(at, pixel, bytesPerPixel_); }
    uint32_t loadRaw(const uint8_t* at) const { return loadRaw(at, bytesPerPixel_); }
    static void storeRaw(uint8_t* at, uint32_t pixel, int bytes);
    static uint32_t loadRaw(const uint8_t* at, int bytes);

    bool operator==(const PixelFormat& other) const;

private:
    using WriteRoutine = void (*)(const PixelFormat&, uint8_t*, uint32_t);
    using ReadRoutine = uint32_t (*)(const PixelFormat&, const uint8_t*);
    void chooseRoutines();

    int depth_;
    int bytesPerPixel_;
    Channel channels_[4];  // alpha, red, green, blue
    uint32_t fill_ = 0;
    bool standard_ = false;
    WriteRoutine write_ = nullptr;
    ReadRoutine read_ = nullptr;
};

// A 24-bit pixel is a 16-bit word followed by a byte; all values are little-endian.
inline void PixelFormat::storeRaw(uint8_t* at, uint32_t pixel, int bytes) {
    switch (bytes) {
        case 2: {
            const uint16_t word = uint16_t(pixel);
            std::memcpy(at, &word, 2);
            break;
        }
        case 3: {
            const uint16_t word = uint16_t(pixel);
            std::memcpy(at, &word, 2);
            at[2] = uint8_t(pixel >> 16);
            break;
        }
        default: std::memcpy(at, &pixel, 4);
    }
}

inline uint32_t PixelFormat::loadRaw(const uint8_t* at, int bytes) {
    switch (bytes) {
        case 2: {
            uint16_t word;
            std::memcpy(&word, at, 2);
            return word;
        }
        case 3: {
            uint16_t word;
            std::memcpy(&word, at, 2);
            return uint32_t(word) | uint32_t(at[2]) << 16;
        }
        default: {
            uint32_t value;
            std::memcpy(&value, at, 4);
            return value;
        }
    }
}

}  // namespace vexil::graphics
