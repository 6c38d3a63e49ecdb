// Little-endian byte strings for test files and fuzz seeds, with 3DS-style chunks (a 16-bit id
// and a 32-bit length that counts the 6-byte header).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace vexil::test {

class ByteWriter {
public:
    ByteWriter& u8(uint8_t v) { return put(&v, 1); }
    ByteWriter& u16(uint16_t v) { return put(&v, 2); }
    ByteWriter& u32(uint32_t v) { return put(&v, 4); }
    ByteWriter& f32(float v) { return put(&v, 4); }
    ByteWriter& f64(double v) { return put(&v, 8); }
    ByteWriter& floats(std::initializer_list<float> values) {
        for (float v : values) f32(v);
        return *this;
    }
    // The text and its NUL.
    ByteWriter& text(const std::string& s) { return put(s.c_str(), s.size() + 1); }
    ByteWriter& raw(const std::string& s) { return put(s.data(), s.size()); }
    ByteWriter& bytes(const std::vector<uint8_t>& b) { return put(b.data(), b.size()); }
    // A chunk: id, length of header and contents, then the contents.
    ByteWriter& chunk(uint16_t id, const ByteWriter& contents) {
        u16(id).u32(uint32_t(contents.data.size() + 6));
        return bytes(contents.data);
    }

    std::vector<uint8_t> data;

private:
    ByteWriter& put(const void* p, size_t n) {
        data.resize(data.size() + n);
        if (n) std::memcpy(data.data() + data.size() - n, p, n);
        return *this;
    }
};

// A chunk as a writer of its own, for nesting: chunk(0x4D4D, chunk(0x3D3D, ...)).
inline ByteWriter chunk(uint16_t id, const ByteWriter& contents) { return ByteWriter().chunk(id, contents); }
inline ByteWriter operator+(ByteWriter a, const ByteWriter& b) { return a.bytes(b.data); }

}  // namespace vexil::test
