// Little-endian fields read in order from one record of a model file. The reader never reads
// outside the bytes it was given: a field past their end reads as zero, so callers check a
// record's size once against the file and then read its fields without further tests.
#pragma once

#include <bit>
#include <cstdint>
#include <span>
#include <string>

namespace vexil::engine3d {

class RecordReader {
public:
    explicit RecordReader(std::span<const uint8_t> record) : bytes_(record) {}

    uint8_t u8() { return uint8_t(take(1)); }
    uint16_t u16() { return uint16_t(take(2)); }
    int16_t i16() { return int16_t(take(2)); }
    uint32_t u32() { return take(4); }
    int32_t i32() { return int32_t(take(4)); }
    float f32() { return std::bit_cast<float>(take(4)); }
    // A fixed-size text field: its bytes up to the first NUL.
    std::string text(size_t length) {
        std::string out;
        for (size_t i = 0; i < length; ++i) {
            char c = char(byteAt(position_ + i));
            if (c == 0) break;
            out += c;
        }
        position_ += length;
        return out;
    }
    void skip(size_t length) { position_ += length; }

private:
    uint8_t byteAt(size_t i) const { return i < bytes_.size() ? bytes_[i] : 0; }
    uint32_t take(int length) {
        uint32_t value = 0;
        if (position_ + size_t(length) <= bytes_.size()) {
            for (int i = 0; i < length; ++i) value |= uint32_t(bytes_[position_ + size_t(i)]) << (8 * i);
        } else {
            for (int i = 0; i < length; ++i) value |= uint32_t(byteAt(position_ + size_t(i))) << (8 * i);
        }
        position_ += size_t(length);
        return value;
    }

    std::span<const uint8_t> bytes_;
    size_t position_ = 0;
};

}  // namespace vexil::engine3d
