// Small Windows PE files with RCDATA resources, built in memory for tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vexil::test {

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

void put16(std::vector<uint8_t>& out, size_t at, uint32_t value);
void put32(std::vector<uint8_t>& out, size_t at, uint32_t value);

// A PE32 (or PE32+) file whose .rsrc section holds the given RCDATA resources, after a named
// decoy entry whose name offset is `namedDecoyId`.
TestPe buildPe(const std::vector<Resource>& resources, bool pe32Plus = false, uint32_t namedDecoyId = 0x40);

}  // namespace vexil::test
