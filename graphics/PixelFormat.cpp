/*
 * Converts pixels between 32-bit ARGB and the raw layout given by a depth and four channel masks.
 * The constructor turns each mask into a shift, a width and an ARGB position, and from these picks
 * a pair of read and write routines that readPixel and writePixel call through pointers. Standard
 * 24- and 32-bit layouts get direct copies, while the rest go channel by channel through fromArgb
 * and toArgb.
 */
#include "graphics/PixelFormat.h"

#include <bit>
#include <stdexcept>

namespace vexil::graphics {
namespace {

// Shifts right by n, or left by -n; shifts of 32 or more give 0.
uint32_t shiftRight(uint32_t value, int n) {
    // C++ leaves shifts by 32 or more undefined for a 32-bit value, hence the explicit zeros.
    if (n >= 0) return n >= 32 ? 0 : value >> n;
    return -n >= 32 ? 0 : value << -n;
}

Channel channelOf(uint32_t mask, int position) {
    Channel channel;
    channel.mask = mask;
    // countr_zero gives 32 for a zero mask, so a missing channel gets shift 0 instead. Mask 0x07E0
    // gives shift 5 and width 6.
    channel.shift = mask ? std::countr_zero(mask) : 0;
    channel.width = std::popcount(mask);
    channel.position = position;
    return channel;
}

void writeGeneric(const PixelFormat& format, uint8_t* at, uint32_t argb) { format.storeRaw(at, format.fromArgb(argb)); }
uint32_t readGeneric(const PixelFormat& format, const uint8_t* at) { return format.toArgb(format.loadRaw(at)); }

void writeArgb8888(const PixelFormat&, uint8_t* at, uint32_t argb) { std::memcpy(at, &argb, 4); }
uint32_t readArgb8888(const PixelFormat&, const uint8_t* at) { return PixelFormat::loadRaw(at, 4); }

void writeXrgb8888(const PixelFormat&, uint8_t* at, uint32_t argb) {
    const uint32_t pixel = argb & 0xFFFFFF;
    std::memcpy(at, &pixel, 4);
}
// The top byte carries no alpha here, so whatever it holds is overridden with opaque.
uint32_t readXrgb8888(const PixelFormat&, const uint8_t* at) { return PixelFormat::loadRaw(at, 4) | 0xFF000000; }

void writeRgb888(const PixelFormat&, uint8_t* at, uint32_t argb) { PixelFormat::storeRaw(at, argb, 3); }
uint32_t readRgb888(const PixelFormat&, const uint8_t* at) { return PixelFormat::loadRaw(at, 3) | 0xFF000000; }

}  // namespace

PixelFormat::PixelFormat(int depth, uint32_t alphaMask, uint32_t redMask, uint32_t greenMask, uint32_t blueMask)
    : depth_(depth), bytesPerPixel_(depth / 8) {
    if (depth != 16 && depth != 24 && depth != 32) throw std::invalid_argument("unsupported pixel depth");
    // Shifting 1u by 32 would be undefined, so the full mask is spelled out for that depth.
    const uint32_t depthBits = depth == 32 ? 0xFFFFFFFF : (1u << depth) - 1;
    channels_[0] = channelOf(alphaMask & depthBits, 24);
    channels_[1] = channelOf(redMask & depthBits, 16);
    channels_[2] = channelOf(greenMask & depthBits, 8);
    channels_[3] = channelOf(blueMask & depthBits, 0);
    if (!channels_[0].mask) fill_ = 0xFF000000;
    for (int i = 1; i < 4; ++i)
        if (!channels_[i].mask) fill_ |= 0xFFu << channels_[i].position;
    // At depth 24 an alpha mask of 0xFF000000 has already been cut to 0, and at depth 16 the red
    // test cannot pass, so a standard format is 24 or 32 bits deep.
    standard_ = red().mask == 0xFF0000 && green().mask == 0xFF00 && blue().mask == 0xFF &&
                (alpha().mask == 0 || alpha().mask == 0xFF000000);
    // Must come after the channels and standard_ are set, since the choice depends on them.
    chooseRoutines();
}

void PixelFormat::chooseRoutines() {
    write_ = writeGeneric;
    read_ = readGeneric;
    if (!standard_) return;
    if (depth_ == 32 && alpha().mask) {
        write_ = writeArgb8888;
        read_ = readArgb8888;
    } else if (depth_ == 32) {
        write_ = writeXrgb8888;
        read_ = readXrgb8888;
    } else if (depth_ == 24) {
        write_ = writeRgb888;
        read_ = readRgb888;
    }
}

uint32_t PixelFormat::fromArgb(uint32_t argb) const {
    uint32_t pixel = 0;
    for (const Channel& channel : channels_) {
        if (!channel.mask) continue;
        // Moves the channel's top bits down to bit 0, then up to its place; the mask removes the
        // neighbours' bits. For green in 565 the first shift is 8 - 6 + 8 = 10, so green 0xFF
        // becomes 0x3F and then 0x07E0. A channel wider than 8 bits can make the shift negative,
        // that is, to the left.
        pixel |= (shiftRight(argb, 8 - channel.width + channel.position) << channel.shift) & channel.mask;
    }
    return pixel;
}

uint32_t PixelFormat::toArgb(uint32_t pixel) const {
    uint32_t argb = 0;
    for (const Channel& channel : channels_) {
        if (!channel.mask) continue;
        // The reverse of fromArgb, with the low bits left zero: 565 green 0x07E0 becomes 0x3F,
        // then 0xFC00, so full green reads back as 0xFC.
        argb |= shiftRight((pixel & channel.mask) >> channel.shift, -(8 - channel.width + channel.position));
    }
    return argb | fill_;
}

bool PixelFormat::operator==(const PixelFormat& other) const {
    // Shifts, fill and routines all derive from the depth and masks, so comparing these is enough.
    return depth_ == other.depth_ && alpha().mask == other.alpha().mask && red().mask == other.red().mask &&
           green().mask == other.green().mask && blue().mask == other.blue().mask;
}

}  // namespace vexil::graphics
