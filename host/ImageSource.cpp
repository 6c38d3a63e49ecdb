#include "host/ImageSource.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "host/LittleEndian.h"
#include "host/PeResource.h"

namespace vexil {
namespace {

// Trailer of a packed executable: the module's length, then the tag.
constexpr char kTrailerTag[12] = {'V', 'E', 'X', 'I', 'L', 'M', 'O', 'D', 'U', 'L', 'E', '1'};
constexpr size_t kTrailerSize = 4 + sizeof kTrailerTag;

// The module length a trailer announces, if `trailer` is one.
std::optional<uint32_t> trailerLength(std::span<const uint8_t> trailer) {
    if (trailer.size() != kTrailerSize || std::memcmp(trailer.data() + 4, kTrailerTag, sizeof kTrailerTag) != 0)
        return std::nullopt;
    return loadLe32(trailer, 0);
}

bool isPortableExecutable(std::span<const uint8_t> file) {
    return file.size() >= 2 && file[0] == 'M' && file[1] == 'Z';
}

}  // namespace

std::optional<std::vector<uint8_t>> readWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

std::optional<std::span<const uint8_t>> packedModuleOf(std::span<const uint8_t> file) {
    if (file.size() < kTrailerSize) return std::nullopt;
    std::span<const uint8_t> trailer = file.last(kTrailerSize);
    if (std::memcmp(trailer.data() + 4, kTrailerTag, sizeof kTrailerTag) != 0) return std::nullopt;
    uint32_t length =
        uint32_t(trailer[0]) | uint32_t(trailer[1]) << 8 | uint32_t(trailer[2]) << 16 | uint32_t(trailer[3]) << 24;
    if (length > file.size() - kTrailerSize) return std::nullopt;
    return file.subspan(file.size() - kTrailerSize - length, length);
}

std::optional<std::vector<uint8_t>> readPackedModule(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    const std::streamoff size = in.tellg();
    if (size < std::streamoff(kTrailerSize)) return std::nullopt;
    std::vector<uint8_t> trailer(kTrailerSize);
    in.seekg(size - std::streamoff(kTrailerSize));
    in.read(reinterpret_cast<char*>(trailer.data()), std::streamsize(kTrailerSize));
    std::optional<uint32_t> length = in ? trailerLength(trailer) : std::nullopt;
    if (!length || *length > size - std::streamoff(kTrailerSize)) return std::nullopt;
    std::vector<uint8_t> bytes(*length);
    in.seekg(size - std::streamoff(kTrailerSize) - *length);
    in.read(reinterpret_cast<char*>(bytes.data()), *length);
    if (!in) return std::nullopt;
    return bytes;
}

std::optional<std::span<const uint8_t>> moduleBytesOf(std::span<const uint8_t> file) {
    if (auto packed = packedModuleOf(file)) return packed;
    if (isPortableExecutable(file)) return findPeResource(file, kRcdataType, kModuleResourceId);
    return file;
}

std::vector<uint8_t> packModule(std::span<const uint8_t> runtime, std::span<const uint8_t> module) {
    std::vector<uint8_t> packed(runtime.begin(), runtime.end());
    packed.insert(packed.end(), module.begin(), module.end());
    uint32_t length = uint32_t(module.size());
    for (int shift = 0; shift < 32; shift += 8) packed.push_back(uint8_t(length >> shift));
    packed.insert(packed.end(), std::begin(kTrailerTag), std::end(kTrailerTag));
    return packed;
}

}  // namespace vexil
