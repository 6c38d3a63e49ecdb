/*
 * Answers assimp's file requests from one in-memory file first and then, if allowed, from the
 * disk. Open allocates a stream over bytes that are already in memory and Close deletes it. Read
 * and Seek only move a position, which they keep between 0 and the size; their subtractions rely
 * on that.
 */
#include "engine3d/loaders/ModelIoSystem.h"

#include <cstring>
#include <filesystem>

#include "host/ImageSource.h"
#include "sys/WindowsPaths.h"

namespace vexil::engine3d::loaders {

std::optional<std::vector<uint8_t>> readBoundedFile(const std::string& file) {
    const std::filesystem::path path = sys::resolvePath(file);
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(path, error);
    // The size is tested before the read, so an oversized file is refused without taking memory
    // for it.
    if (error || size > kMaxModelFileBytes) return std::nullopt;
    return readWholeFile(path);
}

ModelIoSystem::ModelIoSystem(std::string name, std::span<const uint8_t> bytes, bool disk)
    : memoryName_(std::move(name)), memoryBytes_(bytes), disk_(disk) {}

bool ModelIoSystem::Exists(const char* file) const {
    if (memoryName_ && *memoryName_ == file) return true;
    if (!disk_) return false;
    std::error_code error;
    return std::filesystem::is_regular_file(sys::resolvePath(file), error);
}

Assimp::IOStream* ModelIoSystem::Open(const char* file, const char* mode) {
    if (std::strchr(mode, 'w') || std::strchr(mode, 'a') || std::strchr(mode, '+')) return nullptr;
    // The name has to match exactly, slashes and letter case included. The stream views the
    // caller's bytes without a copy, so they must outlive it.
    if (memoryName_ && *memoryName_ == file) return new ModelFileStream(memoryBytes_);
    if (!disk_) return nullptr;
    auto bytes = readBoundedFile(file);
    return bytes ? new ModelFileStream(std::move(*bytes)) : nullptr;
}

void ModelIoSystem::Close(Assimp::IOStream* stream) { delete stream; }

size_t ModelFileStream::Read(void* buffer, size_t size, size_t count) {
    if (size == 0) return 0;
    // Only whole items are read: with 10 bytes left, a request for five items of 4 bytes gives 2
    // and leaves the last 2 bytes unread.
    const size_t items = std::min(count, (bytes_.size() - position_) / size);
    if (items == 0) return 0;
    std::memcpy(buffer, bytes_.data() + position_, items * size);
    position_ += items * size;
    return items;
}

aiReturn ModelFileStream::Seek(size_t offset, aiOrigin origin) {
    size_t target = 0;
    switch (origin) {
        case aiOrigin_SET: target = offset; break;
        case aiOrigin_CUR:
            if (offset > bytes_.size() - position_) return aiReturn_FAILURE;
            target = position_ + offset;
            break;
        case aiOrigin_END:
            if (offset > bytes_.size()) return aiReturn_FAILURE;
            // The offset counts back from the end: 10 in a 100-byte file gives position 90.
            target = bytes_.size() - offset;
            break;
        default: return aiReturn_FAILURE;
    }
    if (target > bytes_.size()) return aiReturn_FAILURE;
    position_ = target;
    return aiReturn_SUCCESS;
}

}  // namespace vexil::engine3d::loaders
