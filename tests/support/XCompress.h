// Compresses an X file's body into MSZIP blocks ("tzip" or "bzip"), as the format's writers do:
// blocks of up to 32 KiB, each a raw deflate stream behind "CK" that may refer back into the
// block before it.
#pragma once

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace vexil::test {

inline std::vector<uint8_t> compressXFile(const std::vector<uint8_t>& file, size_t blockSize = 32768) {
    std::vector<uint8_t> out(file.begin(), file.begin() + 16);
    const bool binary = std::memcmp(file.data() + 8, "bin ", 4) == 0;
    std::memcpy(out.data() + 8, binary ? "bzip" : "tzip", 4);
    auto put16 = [&](uint16_t v) { out.insert(out.end(), {uint8_t(v), uint8_t(v >> 8)}); };
    const uint32_t total = uint32_t(file.size());
    out.insert(out.end(), {uint8_t(total), uint8_t(total >> 8), uint8_t(total >> 16), uint8_t(total >> 24)});
    z_stream stream{};
    deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::vector<uint8_t> packed(deflateBound(&stream, uLong(blockSize)));
    for (size_t start = 16; start < file.size(); start += blockSize) {
        const size_t size = std::min(blockSize, file.size() - start);
        deflateReset(&stream);
        if (start > 16) deflateSetDictionary(&stream, file.data() + start - blockSize, uInt(blockSize));
        stream.next_in = const_cast<Bytef*>(file.data() + start);
        stream.avail_in = uInt(size);
        stream.next_out = packed.data();
        stream.avail_out = uInt(packed.size());
        deflate(&stream, Z_FINISH);
        const size_t length = packed.size() - stream.avail_out;
        put16(uint16_t(size));
        put16(uint16_t(length + 2));
        out.insert(out.end(), {'C', 'K'});
        out.insert(out.end(), packed.begin(), packed.begin() + length);
    }
    deflateEnd(&stream);
    return out;
}

}  // namespace vexil::test
