/*
 * Finds a program's module bytes in a file already in memory, or reads them from the end of a file
 * on disk. A packed executable is laid out as runtime, module, 32-bit little-endian length and
 * tag, so the readers work backwards from the end and need not know the runtime's size. packModule
 * writes this layout; packedModuleOf and readPackedModule take it apart. The first returns a view
 * into the caller's bytes, which must outlive it, the second its own copy.
 */
#include "host/ImageSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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

std::optional<std::vector<uint8_t>> readWholeFile(const std::filesystem::path& path, std::string* error) {
    auto failed = [&](int code) -> std::optional<std::vector<uint8_t>> {
        if (error) *error = std::strerror(code);
        return std::nullopt;
    };
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return failed(errno);
    struct stat info {};
    // The error code is kept in a variable because the close below may overwrite errno. Folders
    // are refused here, since opening one read-only succeeds.
    int statCode = ::fstat(fd, &info) != 0 ? errno : S_ISDIR(info.st_mode) ? EISDIR : 0;
    if (statCode != 0) {
        ::close(fd);
        return failed(statCode);
    }
    // The size is a hint: the file may change while it is read, and pipes have none.
    std::vector<uint8_t> bytes;
    bytes.reserve(S_ISREG(info.st_mode) ? size_t(info.st_size) : 0);
    uint8_t chunk[65536];
    for (;;) {
        // Reads go straight into the vector's spare capacity while there is some, otherwise
        // through `chunk`. A file of exactly the hinted size fills the reserve, and the read that
        // finds its end then uses `chunk` without growing the vector.
        size_t room = bytes.capacity() - bytes.size();
        size_t filled = bytes.size();
        bool direct = room > 0;
        if (direct) bytes.resize(bytes.capacity());
        ssize_t got = ::read(fd, direct ? bytes.data() + filled : chunk, direct ? room : sizeof chunk);
        int code = errno;
        // Cuts the vector back to the bytes that really arrived; after a failed read, `got` is -1
        // and counts as 0.
        if (direct) bytes.resize(filled + size_t(std::max<ssize_t>(got, 0)));
        if (got < 0 && code == EINTR) continue;
        if (got < 0) {
            ::close(fd);
            return failed(code);
        }
        if (got == 0) break;
        if (!direct) bytes.insert(bytes.end(), chunk, chunk + got);
    }
    ::close(fd);
    return bytes;
}

std::optional<std::span<const uint8_t>> packedModuleOf(std::span<const uint8_t> file) {
    if (file.size() < kTrailerSize) return std::nullopt;
    std::span<const uint8_t> trailer = file.last(kTrailerSize);
    if (std::memcmp(trailer.data() + 4, kTrailerTag, sizeof kTrailerTag) != 0) return std::nullopt;
    uint32_t length =
        uint32_t(trailer[0]) | uint32_t(trailer[1]) << 8 | uint32_t(trailer[2]) << 16 | uint32_t(trailer[3]) << 24;
    // The size check above keeps this subtraction from wrapping.
    if (length > file.size() - kTrailerSize) return std::nullopt;
    // With 1000 bytes and a length of 200, the module starts at 1000 - 16 - 200 = 784.
    return file.subspan(file.size() - kTrailerSize - length, length);
}

std::optional<std::vector<uint8_t>> readPackedModule(const std::filesystem::path& path) {
    // Opened at the end so that tellg gives the file's size.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    const std::streamoff size = in.tellg();
    if (size < std::streamoff(kTrailerSize)) return std::nullopt;
    std::vector<uint8_t> trailer(kTrailerSize);
    in.seekg(size - std::streamoff(kTrailerSize));
    in.read(reinterpret_cast<char*>(trailer.data()), std::streamsize(kTrailerSize));
    std::optional<uint32_t> length = in ? trailerLength(trailer) : std::nullopt;
    // A length of 0 passes and gives an empty vector, which callers can tell from nothing.
    if (!length || *length > size - std::streamoff(kTrailerSize)) return std::nullopt;
    std::vector<uint8_t> bytes(*length);
    in.seekg(size - std::streamoff(kTrailerSize) - *length);
    in.read(reinterpret_cast<char*>(bytes.data()), *length);
    if (!in) return std::nullopt;
    return bytes;
}

std::optional<std::span<const uint8_t>> moduleBytesOf(std::span<const uint8_t> file) {
    // The trailer is tried first because the runtime in front of it may itself begin with "MZ". A
    // file with neither mark is handed back whole as a raw image.
    if (auto packed = packedModuleOf(file)) return packed;
    if (isPortableExecutable(file)) return findPeResource(file, kRcdataType, kModuleResourceId);
    return file;
}

std::vector<uint8_t> packModule(std::span<const uint8_t> runtime, std::span<const uint8_t> module) {
    std::vector<uint8_t> packed(runtime.begin(), runtime.end());
    packed.insert(packed.end(), module.begin(), module.end());
    uint32_t length = uint32_t(module.size());
    // Lowest byte first, as the readers expect: a length of 0x0102 is stored as 02 01 00 00.
    for (int shift = 0; shift < 32; shift += 8) packed.push_back(uint8_t(length >> shift));
    packed.insert(packed.end(), std::begin(kTrailerTag), std::end(kTrailerTag));
    return packed;
}

}  // namespace vexil
