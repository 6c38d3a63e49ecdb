// Bounds-checked little-endian loads from byte spans.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace vexil {

// Offsets are 64-bit so that sums of 32-bit file fields cannot wrap before the check.
inline bool fitsIn(std::span<const uint8_t> bytes, uint64_t offset, uint64_t length) {
    return offset <= bytes.size() && length <= bytes.size() - offset;
}

inline std::optional<uint16_t> loadLe16(std::span<const uint8_t> bytes, uint64_t offset) {
    if (!fitsIn(bytes, offset, 2)) return std::nullopt;
    return uint16_t(bytes[offset] | bytes[offset + 1] << 8);
}

inline std::optional<uint32_t> loadLe32(std::span<const uint8_t> bytes, uint64_t offset) {
    if (!fitsIn(bytes, offset, 4)) return std::nullopt;
    return uint32_t(bytes[offset]) | uint32_t(bytes[offset + 1]) << 8 | uint32_t(bytes[offset + 2]) << 16 |
           uint32_t(bytes[offset + 3]) << 24;
}

}  // namespace vexil
