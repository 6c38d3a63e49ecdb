#include "host/PeResource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vexil {
namespace {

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

void put16(std::vector<uint8_t>& out, size_t at, uint32_t value) {
    out[at] = uint8_t(value);
    out[at + 1] = uint8_t(value >> 8);
}

void put32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
    put16(out, at, value);
    put16(out, at + 2, value >> 16);
}

// The resource tree: root -> RCDATA -> one language directory per id -> data entry.
// A named entry, whose name offset equals `namedDecoyId`, precedes the numbered ones.
std::vector<uint8_t> buildResourceTree(const std::vector<Resource>& resources, uint32_t namedDecoyId, TestPe& pe) {
    const size_t count = resources.size() + 1;  // + the named decoy
    const size_t root = 0;
    const size_t idDirectory = root + 16 + 8;
    const size_t languageDirectories = idDirectory + 16 + 8 * count;
    const size_t dataEntries = languageDirectories + 24 * count;
    const size_t payload = dataEntries + 16 * count;
    std::vector<uint8_t> tree(payload);

    put16(tree, root + 14, 1);
    put32(tree, root + 16, kRcdataType);
    put32(tree, root + 20, 0x80000000 | idDirectory);
    put16(tree, idDirectory + 12, 1);
    put16(tree, idDirectory + 14, uint16_t(resources.size()));

    for (size_t i = 0; i < count; ++i) {
        const bool decoy = i == 0;
        const std::string bytes = decoy ? "named" : resources[i - 1].bytes;
        const uint32_t name = decoy ? 0x80000000 | namedDecoyId : resources[i - 1].id;
        const size_t language = languageDirectories + 24 * i;
        const size_t data = dataEntries + 16 * i;
        put32(tree, idDirectory + 16 + 8 * i, name);
        put32(tree, idDirectory + 20 + 8 * i, 0x80000000 | language);
        put16(tree, language + 14, 1);
        put32(tree, language + 16, 0x409);
        put32(tree, language + 20, uint32_t(data));
        put32(tree, data, uint32_t(kRsrcRva + tree.size()));
        put32(tree, data + 4, uint32_t(bytes.size()));
        tree.insert(tree.end(), bytes.begin(), bytes.end());
    }
    pe.typeEntry = kRsrcFileOffset + root + 16;
    pe.idDirectory = kRsrcFileOffset + idDirectory;
    pe.firstLanguageEntry = kRsrcFileOffset + languageDirectories + 24 + 16;
    pe.firstDataEntry = kRsrcFileOffset + dataEntries + 16;
    return tree;
}

TestPe buildPe(const std::vector<Resource>& resources, bool pe32Plus = false, uint32_t namedDecoyId = 0x40) {
    TestPe pe;
    const std::vector<uint8_t> tree = buildResourceTree(resources, namedDecoyId, pe);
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
    const size_t directories = optional + (pe32Plus ? 112 : 96);
    put32(out, directories - 4, 16);
    pe.resourceDirectoryEntry = directories + 2 * 8;
    put32(out, pe.resourceDirectoryEntry, kRsrcRva);
    put32(out, pe.resourceDirectoryEntry + 4, uint32_t(tree.size()));

    pe.sectionHeader = optional + optionalSize;
    std::copy_n(".rsrc", 5, out.begin() + pe.sectionHeader);
    put32(out, pe.sectionHeader + 8, uint32_t(tree.size()));
    put32(out, pe.sectionHeader + 12, kRsrcRva);
    put32(out, pe.sectionHeader + 16, rawSize);
    put32(out, pe.sectionHeader + 20, kRsrcFileOffset);
    std::copy(tree.begin(), tree.end(), out.begin() + kRsrcFileOffset);
    return pe;
}

std::string text(std::optional<std::span<const uint8_t>> found) {
    if (!found) return "<none>";
    return std::string(found->begin(), found->end());
}

bool insideOf(std::span<const uint8_t> part, const std::vector<uint8_t>& file) {
    return part.data() >= file.data() && part.data() + part.size() <= file.data() + file.size();
}

const std::vector<Resource> kResources = {{1, "first"}, {7, "seventh"}, {300, ""}};

class PeResourceFormats : public testing::TestWithParam<bool> {};

TEST_P(PeResourceFormats, FindsNumberedRcdataByTypeAndId) {
    const TestPe pe = buildPe(kResources, GetParam());
    EXPECT_EQ(text(findPeResource(pe.bytes, kRcdataType, 1)), "first");
    EXPECT_EQ(text(findPeResource(pe.bytes, kRcdataType, 7)), "seventh");
    EXPECT_EQ(text(findPeResource(pe.bytes, kRcdataType, 300)), "");
    EXPECT_EQ(text(findPeResource(pe.bytes, kRcdataType, 2)), "<none>");
    EXPECT_EQ(text(findPeResource(pe.bytes, 3, 1)), "<none>");

    auto found = findPeResource(pe.bytes, kRcdataType, 7);
    ASSERT_TRUE(found);
    EXPECT_TRUE(insideOf(*found, pe.bytes));
}

INSTANTIATE_TEST_SUITE_P(Pe32AndPe32Plus, PeResourceFormats, testing::Bool());

TEST(PeResource, NamedEntriesNeverMatchNumericIds) {
    // The decoy's name offset equals the id asked for; masking the high bit would find it.
    const TestPe pe = buildPe(kResources, false, 0x40);
    EXPECT_EQ(text(findPeResource(pe.bytes, kRcdataType, 0x40)), "<none>");
    EXPECT_EQ(text(findPeResource(pe.bytes, kRcdataType, 0x80000040)), "<none>");
    EXPECT_EQ(text(findPeResource(pe.bytes, kRcdataType, 1)), "first");
}

TEST(PeResource, TruncatedFileFindsNothingOrTheSameBytes) {
    const TestPe pe = buildPe(kResources);
    for (size_t length = 0; length <= pe.bytes.size(); ++length) {
        // A copy of exactly `length` bytes, so ASan flags any read past the end.
        const std::vector<uint8_t> truncated(pe.bytes.begin(), pe.bytes.begin() + length);
        const std::string found = text(findPeResource(truncated, kRcdataType, 7));
        EXPECT_TRUE(found == "<none>" || found == "seventh") << "length " << length;
    }
}

struct Corruption {
    const char* name;
    void (*apply)(TestPe&);
};

const Corruption kCorruptions[] = {
    {"bad MZ signature", [](TestPe& pe) { pe.bytes[1] = 'X'; }},
    {"bad PE signature", [](TestPe& pe) { pe.bytes[pe.peOffset + 2] = 1; }},
    {"PE header offset past the end", [](TestPe& pe) { put32(pe.bytes, 0x3c, 0xfffffffe); }},
    {"unknown optional header magic", [](TestPe& pe) { put16(pe.bytes, pe.peOffset + 24, 0x107); }},
    {"optional header too small for the resource slot", [](TestPe& pe) { put16(pe.bytes, pe.peOffset + 20, 100); }},
    {"too few data directories", [](TestPe& pe) { put32(pe.bytes, pe.resourceDirectoryEntry - 20, 2); }},
    {"section table past the end", [](TestPe& pe) { put16(pe.bytes, pe.peOffset + 6, 0xffff); }},
    {"no resource directory", [](TestPe& pe) { put32(pe.bytes, pe.resourceDirectoryEntry, 0); }},
    {"resource RVA outside every section", [](TestPe& pe) { put32(pe.bytes, pe.resourceDirectoryEntry, 0x5000); }},
    {"resource RVA at the top of the address space",
     [](TestPe& pe) { put32(pe.bytes, pe.resourceDirectoryEntry, 0xfffffff0); }},
    {"section raw data past the end", [](TestPe& pe) { put32(pe.bytes, pe.sectionHeader + 20, 0xfffffe00); }},
    {"section larger than the file",
     [](TestPe& pe) {
         put32(pe.bytes, pe.sectionHeader + 8, 0x10000);
         put32(pe.bytes, pe.sectionHeader + 16, 0x10000);
     }},
    {"entry count past the section", [](TestPe& pe) { put16(pe.bytes, pe.idDirectory + 14, 0xffff); }},
    {"subdirectory offset past the section", [](TestPe& pe) { put32(pe.bytes, pe.typeEntry + 4, 0xfffffff0); }},
    {"type entry is a data entry", [](TestPe& pe) { put32(pe.bytes, pe.typeEntry + 4, 0); }},
    {"type directory is the root itself", [](TestPe& pe) { put32(pe.bytes, pe.typeEntry + 4, 0x80000000); }},
    {"language entry is a subdirectory", [](TestPe& pe) { put32(pe.bytes, pe.firstLanguageEntry + 4, 0x80000000); }},
    {"data entry past the section", [](TestPe& pe) { put32(pe.bytes, pe.firstLanguageEntry + 4, 0x7ffffff8); }},
    {"data RVA outside every section", [](TestPe& pe) { put32(pe.bytes, pe.firstDataEntry, 0x200); }},
    {"data RVA wraps around", [](TestPe& pe) { put32(pe.bytes, pe.firstDataEntry, 0xfffffffc); }},
    {"data size past the section", [](TestPe& pe) { put32(pe.bytes, pe.firstDataEntry + 4, 0x1000); }},
    {"data size near 4 GiB", [](TestPe& pe) { put32(pe.bytes, pe.firstDataEntry + 4, 0xffffffff); }},
};

TEST(PeResource, CorruptFilesFindNothing) {
    for (const Corruption& corruption : kCorruptions) {
        TestPe pe = buildPe(kResources);
        corruption.apply(pe);
        EXPECT_EQ(text(findPeResource(pe.bytes, kRcdataType, 1)), "<none>") << corruption.name;
        // With the type directory pointing at the root, this walks root -> root -> root.
        EXPECT_EQ(text(findPeResource(pe.bytes, kRcdataType, kRcdataType)), "<none>") << corruption.name;
    }
}

TEST(PeResource, AnyOverwrittenByteStaysInsideTheFile) {
    const TestPe original = buildPe(kResources, true);
    for (size_t at = 0; at < original.bytes.size(); ++at) {
        for (uint8_t value : {0x00, 0x01, 0x7f, 0x80, 0xff}) {
            std::vector<uint8_t> bytes = original.bytes;
            bytes[at] = value;
            for (uint32_t id : {1u, 7u, 300u}) {
                auto found = findPeResource(bytes, kRcdataType, id);
                if (found) {
                    EXPECT_TRUE(insideOf(*found, bytes)) << "byte " << at;
                }
            }
        }
    }
}

}  // namespace
}  // namespace vexil
