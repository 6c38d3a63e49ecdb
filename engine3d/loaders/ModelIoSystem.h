// The files assimp opens while importing a model (the model itself, and the .mtl, .bin and
// other files it names), read through the project's file layer: `\` or `/`, any letter case,
// as programs name files. Streams only read; each file is read whole, and one larger than
// kMaxModelFileBytes does not open. Bytes already read can stand in for the file of their
// name, with or without the disk for the others.
#pragma once

#include <assimp/IOStream.hpp>
#include <assimp/IOSystem.hpp>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vexil::engine3d::loaders {

inline constexpr uintmax_t kMaxModelFileBytes = uintmax_t(256) << 20;

// A file through the file layer, whole; nothing when it can't be read or is larger than
// kMaxModelFileBytes.
std::optional<std::vector<uint8_t>> readBoundedFile(const std::string& file);

class ModelIoSystem final : public Assimp::IOSystem {
public:
    // `bytes` is the file `name` (kept by the caller); other files come from the disk when
    // `disk`, else none opens.
    ModelIoSystem(std::string name, std::span<const uint8_t> bytes, bool disk);

    bool Exists(const char* file) const override;
    char getOsSeparator() const override { return '/'; }
    Assimp::IOStream* Open(const char* file, const char* mode) override;
    void Close(Assimp::IOStream* stream) override;

private:
    std::optional<std::string> memoryName_;
    std::span<const uint8_t> memoryBytes_;
    bool disk_ = true;
};

// A whole file held in memory: its own copy, or bytes the caller keeps.
class ModelFileStream final : public Assimp::IOStream {
public:
    explicit ModelFileStream(std::vector<uint8_t> bytes) : owned_(std::move(bytes)), bytes_(owned_) {}
    explicit ModelFileStream(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    size_t Read(void* buffer, size_t size, size_t count) override;
    size_t Write(const void*, size_t, size_t) override { return 0; }
    aiReturn Seek(size_t offset, aiOrigin origin) override;
    size_t Tell() const override { return position_; }
    size_t FileSize() const override { return bytes_.size(); }
    void Flush() override {}

private:
    std::vector<uint8_t> owned_;
    std::span<const uint8_t> bytes_;
    size_t position_ = 0;
};

}  // namespace vexil::engine3d::loaders
