// Bounds-checked reader for 32-bit little-endian x86 ELF relocatable objects.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vexil {

namespace elf {
inline constexpr uint32_t kSectionProgbits = 1;
inline constexpr uint32_t kSectionSymtab = 2;
inline constexpr uint32_t kSectionStrtab = 3;
inline constexpr uint32_t kSectionRela = 4;
inline constexpr uint32_t kSectionNote = 7;
inline constexpr uint32_t kSectionNobits = 8;
inline constexpr uint32_t kSectionRel = 9;

inline constexpr uint32_t kFlagAlloc = 0x2;
inline constexpr uint32_t kFlagTls = 0x400;

inline constexpr uint16_t kUndefinedSection = 0;
inline constexpr uint16_t kAbsoluteSection = 0xfff1;
inline constexpr uint16_t kCommonSection = 0xfff2;

inline constexpr uint8_t kBindLocal = 0;
inline constexpr uint8_t kTypeSection = 3;
inline constexpr uint8_t kTypeFile = 4;
}  // namespace elf

struct ElfSection {
    std::string name;
    uint32_t type = 0;
    uint32_t flags = 0;
    uint32_t offset = 0;
    uint32_t size = 0;
    uint32_t link = 0;
    uint32_t info = 0;
    uint32_t alignment = 1;  // a power of two
};

struct ElfSymbol {
    std::string name;
    uint32_t value = 0;
    uint32_t size = 0;
    uint8_t bind = 0;
    uint8_t type = 0;
    uint16_t section = 0;  // an index below the section count, or one of the special values
};

struct ElfRelocation {
    uint32_t offset = 0;
    uint32_t type = 0;
    uint32_t symbol = 0;  // an index into symbols()
};

// Validates the header, section table and symbol table on construction; section contents
// and relocations are checked when asked for. Throws ModuleBuildError on malformed input.
class Elf32Object {
public:
    explicit Elf32Object(std::span<const uint8_t> file);

    const std::vector<ElfSection>& sections() const { return sections_; }
    const std::vector<ElfSymbol>& symbols() const { return symbols_; }
    uint32_t symbolTableIndex() const { return symbolTableIndex_; }

    std::span<const uint8_t> contents(const ElfSection& section) const;
    std::vector<ElfRelocation> relocations(const ElfSection& relSection) const;

private:
    void readSections();
    void readSymbols();

    std::span<const uint8_t> file_;
    std::vector<ElfSection> sections_;
    std::vector<ElfSymbol> symbols_;
    uint32_t symbolTableIndex_ = 0;
};

}  // namespace vexil
