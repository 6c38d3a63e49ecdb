/*
 * Steps from chunk to chunk of a binary glTF by their declared lengths, starting behind the
 * 12-byte header, and stops at the first length that overruns the bytes.
 */
#include "engine3d/loaders/GlbHeaderCheck.h"

namespace vexil::engine3d::loaders {
namespace {

uint32_t u32(std::span<const uint8_t> bytes, size_t at) {
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
}

}  // namespace

std::string checkGlbHeader(std::span<const uint8_t> bytes) {
    // Magic, version, total length; then chunks of length, type and data.
    if (bytes.size() < 12) return "the file is too short for a binary glTF";
    if (u32(bytes, 8) > bytes.size()) return "the header declares more than the file holds";
    for (size_t at = 12; at < bytes.size();) {
        if (bytes.size() - at < 8) return "a chunk is cut short";
        const uint64_t length = u32(bytes, at);
        // At least 8 bytes are left here, so the subtraction cannot wrap: in a 40-byte file the
        // chunk at 12 may declare up to 20.
        if (length > bytes.size() - at - 8) return "a chunk declares more than the file holds";
        at += 8 + size_t(length);
    }
    return {};
}

}  // namespace vexil::engine3d::loaders
