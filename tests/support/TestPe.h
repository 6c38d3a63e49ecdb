// Builds small PE files carrying RCDATA resources, for tests and fuzzing seeds.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "host/PeResource.h"

namespace vexil::test {

// The section's RVA and file offset differ, so a reader has to translate between them: RVA 0x1010
// lies at file byte 0x210.
constexpr uint32_t kRsrcRva = 0x1000;
constexpr size_t kRsrcFileOffset = 0x200;

struct Resource {
    uint32_t id;
    std::string bytes;
};

// A PE file with a single .rsrc section, and where its interesting fields live.
struct TestPe {
    std::vector<uint8_t> bytes;
    size_t peOffset = 0x40;
    size_t resourceDirectoryEntry = 0;  // data directory slot 2: RVA, size
    size_t sectionHeader = 0;
    size_t typeEntry = 0;  // root entry for RCDATA: id, target
    size_t idDirectory = 0;
    size_t firstLanguageEntry = 0;  // language entry of the first resource
    size_t firstDataEntry = 0;
};

inline void put16(std::vector<uint8_t>& out, size_t at, uint32_t value) {
    out[at] = uint8_t(value);
    out[at + 1] = uint8_t(value >> 8);
}

inline void put32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
    put16(out, at, value);
    put16(out, at + 2, value >> 16);
}

// The resource tree: root -> RCDATA -> one language directory per id -> data entry.
// A named entry, whose name offset equals `namedDecoyId`, precedes the numbered ones.
inline std::vector<uint8_t> buildResourceTree(const std::vector<Resource>& resources, uint32_t namedDecoyId,
                                              TestPe& pe) {
    // Each part's offset follows from the sizes before it. With two resources, count is 3: the id
    // directory is at 24, the language directories at 64, the data entries at 136 and the payload
    // at 184.
    const size_t count = resources.size() + 1;  // + the named decoy
    const size_t root = 0;
    const size_t idDirectory = root + 16 + 8;
    const size_t languageDirectories = idDirectory + 16 + 8 * count;
    const size_t dataEntries = languageDirectories + 24 * count;
    const size_t payload = dataEntries + 16 * count;
    std::vector<uint8_t> tree(payload);

    put16(tree, root + 14, 1);
    put32(tree, root + 16, kRcdataType);
    // The high bit marks the target as a subdirectory; line targets without it, as in the language
    // entries below, are data entries.
    put32(tree, root + 20, 0x80000000 | idDirectory);
    put16(tree, idDirectory + 12, 1);
    put16(tree, idDirectory + 14, uint16_t(resources.size()));

    for (size_t i = 0; i < count; ++i) {
        const bool decoy = i == 0;
        const std::string bytes = decoy ? "named" : resources[i - 1].bytes;
        // The high bit makes this a name offset, not an id. A reader that masks it off would take
        // the decoy for resource `namedDecoyId`.
        const uint32_t name = decoy ? 0x80000000 | namedDecoyId : resources[i - 1].id;
        const size_t language = languageDirectories + 24 * i;
        const size_t data = dataEntries + 16 * i;
        put32(tree, idDirectory + 16 + 8 * i, name);
        put32(tree, idDirectory + 20 + 8 * i, 0x80000000 | language);
        put16(tree, language + 14, 1);
        put32(tree, language + 16, 0x409);
        put32(tree, language + 20, uint32_t(data));
        // The payload address is an RVA, not a tree offset, and must be taken before the insert
        // grows the tree. With two resources the decoy starts at 0x10b8 and the first resource at
        // 0x10bd.
        put32(tree, data, uint32_t(kRsrcRva + tree.size()));
        put32(tree, data + 4, uint32_t(bytes.size()));
        tree.insert(tree.end(), bytes.begin(), bytes.end());
    }
    pe.typeEntry = kRsrcFileOffset + root + 16;
    pe.idDirectory = kRsrcFileOffset + idDirectory;
    // The 24 skips the decoy's language directory and the 16 the directory header, so this needs
    // at least one resource.
    pe.firstLanguageEntry = kRsrcFileOffset + languageDirectories + 24 + 16;
    pe.firstDataEntry = kRsrcFileOffset + dataEntries + 16;
    return tree;
}

inline TestPe buildPe(const std::vector<Resource>& resources, bool pe32Plus = false, uint32_t namedDecoyId = 0x40) {
    TestPe pe;
    const std::vector<uint8_t> tree = buildResourceTree(resources, namedDecoyId, pe);
    // Rounds up to a multiple of 0x200: 189 bytes give 0x200, and 0x200 stays as it is.
    const uint32_t rawSize = uint32_t((tree.size() + 0x1ff) & ~size_t(0x1ff));
    std::vector<uint8_t>& out = pe.bytes;
    out.assign(kRsrcFileOffset + rawSize, 0);

    out[0] = 'M';
    out[1] = 'Z';
    put32(out, 0x3c, uint32_t(pe.peOffset));
    put32(out, pe.peOffset, 0x00004550);
    const size_t coff = pe.peOffset + 4;
    const size_t optional = coff + 20;
    const uint16_t optionalSize = pe32Plus ? 240 : 224;
    put16(out, coff, pe32Plus ? 0x8664 : 0x14c);
    put16(out, coff + 2, 1);
    put16(out, coff + 16, optionalSize);
    put16(out, optional, pe32Plus ? 0x20b : 0x10b);
    // The 16 directory slots of 8 bytes fill the rest of the optional header: 96 + 128 = 224, or
    // 112 + 128 = 240.
    const size_t directories = optional + (pe32Plus ? 112 : 96);
    put32(out, directories - 4, 16);
    pe.resourceDirectoryEntry = directories + 2 * 8;
    put32(out, pe.resourceDirectoryEntry, kRsrcRva);
    put32(out, pe.resourceDirectoryEntry + 4, uint32_t(tree.size()));

    // The one section header ends at 0x160, or 0x170 for PE32+, which is below kRsrcFileOffset, so
    // the tree does not overwrite it.
    pe.sectionHeader = optional + optionalSize;
    std::copy_n(".rsrc", 5, out.begin() + pe.sectionHeader);
    put32(out, pe.sectionHeader + 8, uint32_t(tree.size()));
    put32(out, pe.sectionHeader + 12, kRsrcRva);
    put32(out, pe.sectionHeader + 16, rawSize);
    put32(out, pe.sectionHeader + 20, kRsrcFileOffset);
    std::copy(tree.begin(), tree.end(), out.begin() + kRsrcFileOffset);
    return pe;
}

}  // namespace vexil::test
