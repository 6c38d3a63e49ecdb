// Little-endian reads over a byte span, never past its end: a read that does not fit sets
// `failed` and returns zero, so a reader checks once after a group of reads.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

namespace vexil::engine3d {

class ByteCursor {
public:
    explicit ByteCursor(std::span<const uint8_t> bytes) : bytes_(bytes), end_(bytes.size()) {}

    size_t position() const { return pos_; }
    size_t end() const { return end_; }
    size_t remaining() const { return end_ - pos_; }
    bool failed() const { return failed_; }
    void fail() { failed_ = true; }

    // Moves within the span; a position past the end fails.
    void seek(size_t position) {
        if (position > end_) {
            failed_ = true;
            position = end_;
        }
        pos_ = position;
    }
    void skip(size_t count) { seek(count > remaining() ? end_ + 1 : pos_ + count); }
    // Later reads stop at `end` (at most the span's end); returns the previous limit.
    size_t limitTo(size_t end) {
        size_t previous = end_;
        end_ = end < bytes_.size() ? end : bytes_.size();
        if (pos_ > end_) pos_ = end_;
        return previous;
    }

    uint8_t u8() { return read<uint8_t>(); }
    uint16_t u16() { return read<uint16_t>(); }
    uint32_t u32() { return read<uint32_t>(); }
    int32_t i32() { return read<int32_t>(); }
    float f32() { return read<float>(); }
    double f64() { return read<double>(); }

    // Bytes up to a NUL (which is consumed); fails when no NUL comes before the limit.
    std::string text() {
        const uint8_t* start = bytes_.data() + pos_;
        const void* nul = std::memchr(start, 0, remaining());
        if (!nul) {
            failed_ = true;
            pos_ = end_;
            return {};
        }
        size_t length = static_cast<const uint8_t*>(nul) - start;
        pos_ += length + 1;
        return {reinterpret_cast<const char*>(start), length};
    }

    std::span<const uint8_t> bytes(size_t count) {
        if (count > remaining()) {
            failed_ = true;
            pos_ = end_;
            return {};
        }
        std::span<const uint8_t> out = bytes_.subspan(pos_, count);
        pos_ += count;
        return out;
    }

private:
    template <typename T>
    T read() {
        static_assert(std::endian::native == std::endian::little);
        if (sizeof(T) > remaining()) {
            failed_ = true;
            pos_ = end_;
            return T{};
        }
        T value;
        std::memcpy(&value, bytes_.data() + pos_, sizeof(T));
        pos_ += sizeof(T);
        return value;
    }

    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
    size_t end_;
    bool failed_ = false;
};

}  // namespace vexil::engine3d
