#include "host/PeResource.h"

#include <algorithm>
#include <vector>

#include "host/LittleEndian.h"

namespace vexil {
namespace {

constexpr uint32_t kPeSignature = 0x00004550;  // "PE\0\0"
constexpr uint16_t kPe32Magic = 0x10b;
constexpr uint16_t kPe32PlusMagic = 0x20b;
constexpr uint32_t kResourceDirectoryIndex = 2;
constexpr uint32_t kHighBit = 0x80000000;
constexpr uint64_t kSectionHeaderSize = 40;
constexpr uint64_t kResourceDirectorySize = 16;
constexpr uint64_t kResourceEntrySize = 8;
constexpr uint64_t kResourceDataEntrySize = 16;

struct Section {
    uint32_t virtualAddress;
    uint32_t mappedSize;  // bytes backed by the file
    uint32_t rawOffset;
};

struct PeHeaders {
    uint32_t resourceRva;
    std::vector<Section> sections;
};

std::optional<PeHeaders> readHeaders(std::span<const uint8_t> file) {
    if (loadLe16(file, 0) != 0x5a4d) return std::nullopt;  // "MZ"
    auto peOffset = loadLe32(file, 0x3c);
    if (!peOffset || loadLe32(file, *peOffset) != kPeSignature) return std::nullopt;

    const uint64_t coff = uint64_t(*peOffset) + 4;
    auto sectionCount = loadLe16(file, coff + 2);
    auto optionalSize = loadLe16(file, coff + 16);
    if (!sectionCount || !optionalSize) return std::nullopt;

    const uint64_t optional = coff + 20;
    auto magic = loadLe16(file, optional);
    uint64_t countField, directories;
    if (magic == kPe32Magic) {
        countField = 92;
        directories = 96;
    } else if (magic == kPe32PlusMagic) {
        countField = 108;
        directories = 112;
    } else {
        return std::nullopt;
    }
    const uint64_t resourceEntry = directories + kResourceDirectoryIndex * 8;
    if (resourceEntry + 8 > *optionalSize) return std::nullopt;
    auto directoryCount = loadLe32(file, optional + countField);
    auto resourceRva = loadLe32(file, optional + resourceEntry);
    if (!directoryCount || *directoryCount <= kResourceDirectoryIndex || !resourceRva) return std::nullopt;

    const uint64_t table = optional + *optionalSize;
    if (!fitsIn(file, table, *sectionCount * kSectionHeaderSize)) return std::nullopt;
    PeHeaders headers{*resourceRva, {}};
    for (uint64_t i = 0; i < *sectionCount; ++i) {
        const uint64_t header = table + i * kSectionHeaderSize;
        const uint32_t virtualSize = *loadLe32(file, header + 8);
        const uint32_t virtualAddress = *loadLe32(file, header + 12);
        const uint32_t rawSize = *loadLe32(file, header + 16);
        const uint32_t rawOffset = *loadLe32(file, header + 20);
        // Raw data is padded to the file alignment; past the virtual size it is not mapped.
        const uint32_t mappedSize = virtualSize ? std::min(virtualSize, rawSize) : rawSize;
        headers.sections.push_back({virtualAddress, mappedSize, rawOffset});
    }
    return headers;
}

// The `length` file bytes at `rva`, all inside one section; or, with no `length`, the
// bytes from `rva` to the end of its section.
std::optional<std::span<const uint8_t>> bytesAtRva(std::span<const uint8_t> file, const PeHeaders& headers,
                                                   uint32_t rva, std::optional<uint32_t> length = {}) {
    for (const Section& section : headers.sections) {
        if (rva < section.virtualAddress) continue;
        const uint64_t offsetInSection = rva - section.virtualAddress;
        const uint64_t end = length ? offsetInSection + *length : offsetInSection + 1;
        if (end > section.mappedSize) continue;
        if (!fitsIn(file, section.rawOffset, section.mappedSize)) continue;
        return file.subspan(section.rawOffset + offsetInSection,
                            length ? *length : section.mappedSize - offsetInSection);
    }
    return std::nullopt;
}

// Offsets inside the resource tree are relative to its root; `tree` runs from the root
// to the end of its section, so every offset is checked against it.
class ResourceTree {
public:
    explicit ResourceTree(std::span<const uint8_t> tree) : tree_(tree) {}

    // The target of the first entry in the directory at `directory` satisfying `accept`.
    template <typename Accept>
    std::optional<uint32_t> findEntry(uint64_t directory, Accept accept) const {
        auto named = loadLe16(tree_, directory + 12);
        auto numbered = loadLe16(tree_, directory + 14);
        if (!named || !numbered) return std::nullopt;
        const uint64_t entries = directory + kResourceDirectorySize;
        const uint64_t count = uint64_t(*named) + *numbered;
        if (!fitsIn(tree_, entries, count * kResourceEntrySize)) return std::nullopt;
        for (uint64_t i = 0; i < count; ++i) {
            const uint32_t name = *loadLe32(tree_, entries + i * kResourceEntrySize);
            if (accept(name)) return *loadLe32(tree_, entries + i * kResourceEntrySize + 4);
        }
        return std::nullopt;
    }

    std::optional<uint32_t> subdirectory(uint64_t directory, uint32_t id) const {
        auto target = findEntry(directory, [id](uint32_t name) { return name == id; });
        if (!target || !(*target & kHighBit)) return std::nullopt;
        return *target & ~kHighBit;
    }

    // The first language entry, which must be a data entry.
    std::optional<uint32_t> firstDataEntry(uint64_t directory) const {
        auto target = findEntry(directory, [](uint32_t) { return true; });
        if (!target || (*target & kHighBit)) return std::nullopt;
        return target;
    }

    std::span<const uint8_t> bytes() const { return tree_; }

private:
    std::span<const uint8_t> tree_;
};

}  // namespace

std::optional<std::span<const uint8_t>> findPeResource(std::span<const uint8_t> file, uint32_t type, uint32_t id) {
    // Named entries have the high bit set, so they never equal a numeric id.
    if ((type & kHighBit) || (id & kHighBit)) return std::nullopt;
    auto headers = readHeaders(file);
    if (!headers) return std::nullopt;
    auto root = bytesAtRva(file, *headers, headers->resourceRva);
    if (!root) return std::nullopt;

    // The tree has exactly three levels (type, id, language), so a directory that points
    // back at itself cannot make the walk loop.
    const ResourceTree tree(*root);
    auto idDirectory = tree.subdirectory(0, type);
    if (!idDirectory) return std::nullopt;
    auto languageDirectory = tree.subdirectory(*idDirectory, id);
    if (!languageDirectory) return std::nullopt;
    auto dataEntry = tree.firstDataEntry(*languageDirectory);
    if (!dataEntry || !fitsIn(tree.bytes(), *dataEntry, kResourceDataEntrySize)) return std::nullopt;

    const uint32_t dataRva = *loadLe32(tree.bytes(), *dataEntry);
    const uint32_t dataSize = *loadLe32(tree.bytes(), *dataEntry + 4);
    return bytesAtRva(file, *headers, dataRva, dataSize);
}

}  // namespace vexil
