/*
 * Tests the lookup of a resource by type and number inside a PE file held in memory. buildPe makes
 * a small valid file and reports where its fields lie, so a test can search it as it is, cut it
 * short, or overwrite chosen fields first. Two promises are checked: a sound file yields exactly
 * the stored bytes, and a damaged one yields nothing or, at worst, a range that still lies within
 * the file. The result is a view into the caller's buffer, which therefore has to outlive it.
 */
#include "host/PeResource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/TestPe.h"

namespace vexil {
namespace {

using namespace vexil::test;

std::string text(std::optional<std::span<const uint8_t>> found) {
    if (!found) return "<none>";
    return std::string(found->begin(), found->end());
}

// True if the view lies wholly within the file's buffer. An empty view right at the end counts as
// inside.
bool insideOf(std::span<const uint8_t> part, const std::vector<uint8_t>& file) {
    return part.data() >= file.data() && part.data() + part.size() <= file.data() + file.size();
}

const std::vector<Resource> kResources = {{1, "first"}, {7, "seventh"}, {300, ""}};

// The parameter selects the file format: false builds PE32, true PE32+, whose longer optional
// header moves the data directories.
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
    // In the file a named entry is marked by the high bit, so the decoy's raw field is 0x80000040.
    // Comparing that field with the id, without looking at the bit, would match here.
    EXPECT_EQ(text(findPeResource(pe.bytes, kRcdataType, 0x80000040)), "<none>");
    EXPECT_EQ(text(findPeResource(pe.bytes, kRcdataType, 1)), "first");
}

TEST(PeResource, TruncatedFileFindsNothingOrTheSameBytes) {
    const TestPe pe = buildPe(kResources);
    for (size_t length = 0; length <= pe.bytes.size(); ++length) {
        // A copy of exactly `length` bytes, so ASan flags any read past the end.
        const std::vector<uint8_t> truncated(pe.bytes.begin(), pe.bytes.begin() + length);
        const std::string found = text(findPeResource(truncated, kRcdataType, 7));
        // A cut that reaches into the data must not give a shortened "seve"; the resource is found
        // whole or not at all.
        EXPECT_TRUE(found == "<none>" || found == "seventh") << "length " << length;
    }
}

// One way to damage a valid file. A plain function pointer is enough because the lambdas below
// capture nothing.
struct Corruption {
    const char* name;
    void (*apply)(TestPe&);
};

// Some offsets follow from the PE layout. The directory count is the 4 bytes before slot 0, and
// slot 2 starts 16 bytes after slot 0, hence resourceDirectoryEntry - 20; a count of 2 leaves only
// slots 0 and 1. The wrapping data RVA relies on 32-bit overflow: 0xfffffffc plus the 5 bytes of
// "first" comes to 1, which would pass a check of the end alone.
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
         // Raises the virtual size and the raw size together, so that even the smaller of the two
         // exceeds the file.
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
        // Builds a new file each round, so damage never adds up.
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
        // Covers zero, one, the values on both sides of the sign bit, and all bits set, for each
        // byte of the file in turn.
        for (uint8_t value : {0x00, 0x01, 0x7f, 0x80, 0xff}) {
            std::vector<uint8_t> bytes = original.bytes;
            bytes[at] = value;
            for (uint32_t id : {1u, 7u, 300u}) {
                auto found = findPeResource(bytes, kRcdataType, id);
                // Finding nothing is fine here, and so is finding other bytes, since the
                // overwritten byte may belong to the data or to an offset; only the bounds are
                // checked.
                if (found) {
                    EXPECT_TRUE(insideOf(*found, bytes)) << "byte " << at;
                }
            }
        }
    }
}

}  // namespace
}  // namespace vexil
