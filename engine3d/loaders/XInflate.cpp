/*
 * Turns the compressed body of an X file into plain bytes, one MSZIP block at a time. The declared
 * size is read first and bounds the loop; each block then gives its inflated and packed sizes, and
 * its output is appended to the body. One RawInflater serves all blocks: it is reset for each and
 * gets the previous block's output as its dictionary.
 */
#include "engine3d/loaders/XInflate.h"

#include <zlib.h>

#include <algorithm>
#include <string>

#include "engine3d/loaders/ByteCursor.h"

namespace vexil::engine3d {
namespace {

constexpr size_t headerSize = 16;
constexpr size_t maxBlock = 32768;
// Deflate turns a byte into at most this many.
constexpr uint64_t maxRatio = 1032;

using Result = ReadResult<std::vector<uint8_t>>;

class RawInflater {
public:
    // Negative window bits select raw deflate, as the blocks carry no zlib header or checksum.
    RawInflater() { ok_ = inflateInit2(&stream_, -MAX_WBITS) == Z_OK; }
    ~RawInflater() {
        if (ok_) inflateEnd(&stream_);
    }
    // The zlib state must be ended once only and points back at its z_stream, so the object cannot
    // be copied.
    RawInflater(const RawInflater&) = delete;
    RawInflater& operator=(const RawInflater&) = delete;

    // Inflates `in` into exactly `out`, with `dictionary` as the bytes before it.
    bool block(std::span<const uint8_t> in, std::span<uint8_t> out, std::span<const uint8_t> dictionary) {
        if (!ok_ || inflateReset(&stream_) != Z_OK) return false;
        // Must follow the reset, which clears the window.
        if (!dictionary.empty() &&
            inflateSetDictionary(&stream_, dictionary.data(), static_cast<uInt>(dictionary.size())) != Z_OK)
            return false;
        stream_.next_in = const_cast<Bytef*>(in.data());
        stream_.avail_in = static_cast<uInt>(in.size());
        stream_.next_out = out.data();
        stream_.avail_out = static_cast<uInt>(out.size());
        int status = inflate(&stream_, Z_SYNC_FLUSH);
        // Z_OK passes too, since inflate can fill the output before it reaches the end of the
        // stream; a short output fails either way.
        return (status == Z_STREAM_END || status == Z_OK) && stream_.avail_out == 0;
    }

private:
    z_stream stream_{};
    bool ok_ = false;
};

}  // namespace

Result inflateXBody(std::span<const uint8_t> data) {
    ByteCursor in(data);
    uint32_t declared = in.u32();
    if (in.failed() || declared < headerSize) return Result::failure("a compressed body without its size");
    const uint64_t bodySize = declared - headerSize;
    // Refused before the body is allocated: 100 bytes of data may declare at most 103200.
    if (bodySize > uint64_t(data.size()) * maxRatio)
        return Result::failure("a compressed body declaring " + std::to_string(bodySize) + " bytes from " +
                               std::to_string(data.size()));
    std::vector<uint8_t> body;
    RawInflater inflater;
    size_t previousBlock = 0;  // where the last block's output starts
    while (body.size() < bodySize) {
        const size_t blockStart = in.position();
        uint16_t size = in.u16();
        uint16_t compressed = in.u16();
        if (in.failed()) return Result::failure("the compressed body ends before its declared size");
        auto packed = in.bytes(compressed);
        if (in.failed() || compressed < 2 || packed[0] != 'C' || packed[1] != 'K' || size == 0 || size > maxBlock ||
            size > bodySize - body.size())
            return Result::failure("a damaged compressed block at offset " + std::to_string(headerSize + blockStart));
        const size_t start = body.size();
        body.resize(start + size);
        // Taken after the resize, which may move the buffer. It is empty for the first block and
        // at most 32768 bytes later, the whole deflate window.
        std::span<const uint8_t> dictionary(body.data() + previousBlock, start - previousBlock);
        if (!inflater.block(packed.subspan(2), std::span(body).subspan(start), dictionary))
            return Result::failure("a compressed block at offset " + std::to_string(headerSize + blockStart) +
                                   " does not inflate to its " + std::to_string(size) + " bytes");
        previousBlock = start;
    }
    return Result::success(std::move(body));
}

}  // namespace vexil::engine3d
