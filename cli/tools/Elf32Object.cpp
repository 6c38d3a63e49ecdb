/*
 * Reads an ELF object from a byte span into vectors of sections and symbols, and decodes section
 * contents and relocations on request. Construction checks the header, then the sections, then the
 * symbols, because symbols are checked against the section list. Offsets from the file pass a
 * bounds check before use, and failures surface as ModuleBuildError. The bytes are viewed and not
 * copied, so they must outlive the object and the spans it hands out.
 */
#include "cli/tools/Elf32Object.h"

#include <algorithm>
#include <bit>

#include "cli/tools/ModuleBuildError.h"
#include "host/LittleEndian.h"

namespace vexil {
namespace {

// Sizes in bytes of the 32-bit ELF records; the 64-bit format uses other sizes, which is one
// reason checkHeader insists on the 32-bit class.
constexpr uint64_t kHeaderSize = 52;
constexpr uint64_t kSectionHeaderSize = 40;
constexpr uint64_t kSymbolSize = 16;
constexpr uint64_t kRelocationSize = 8;
constexpr uint16_t kRelocatable = 1;
constexpr uint16_t kMachine386 = 3;
// Section indexes from here up are special markers and not positions in the table, so they must
// never be used to index sections_.
constexpr uint16_t kFirstReservedIndex = 0xff00;

// For damaged files. checkHeader throws directly for files that are merely of another kind, so
// that their message does not call them malformed.
[[noreturn]] void fail(const std::string& message) { throw ModuleBuildError("malformed ELF object: " + message); }

uint32_t read32(std::span<const uint8_t> bytes, uint64_t offset) {
    auto value = loadLe32(bytes, offset);
    if (!value) fail("truncated");
    return *value;
}

uint16_t read16(std::span<const uint8_t> bytes, uint64_t offset) {
    auto value = loadLe16(bytes, offset);
    if (!value) fail("truncated");
    return *value;
}

// Requires the terminating zero inside the table, so a name cannot run on into other data. In a
// table holding a zero, ".text" and a zero, offset 1 yields ".text" and offset 2 yields "text".
std::string readName(std::span<const uint8_t> table, uint32_t offset) {
    if (offset >= table.size()) fail("name offset outside its string table");
    const auto rest = table.subspan(offset);
    const auto nul = std::find(rest.begin(), rest.end(), uint8_t(0));
    if (nul == rest.end()) fail("unterminated name in a string table");
    return std::string(rest.begin(), nul);
}

void checkHeader(std::span<const uint8_t> file) {
    if (file.size() < 4 || file[0] != 0x7f || file[1] != 'E' || file[2] != 'L' || file[3] != 'F')
        throw ModuleBuildError("not an ELF file");
    // Must precede the reads below, as the first check only guarantees four bytes.
    if (file.size() < kHeaderSize) fail("file too small for an ELF header");
    if (file[4] != 1) throw ModuleBuildError("not a 32-bit ELF object");
    if (file[5] != 1) throw ModuleBuildError("not a little-endian ELF object");
    if (read16(file, 16) != kRelocatable)
        throw ModuleBuildError("not a relocatable ELF object (compile with -c, do not link)");
    if (read16(file, 18) != kMachine386) throw ModuleBuildError("not an x86 (EM_386) ELF object");
}

}  // namespace

Elf32Object::Elf32Object(std::span<const uint8_t> file) : file_(file) {
    checkHeader(file_);
    readSections();
    readSymbols();
}

void Elf32Object::readSections() {
    const uint32_t tableOffset = read32(file_, 32);
    const uint16_t entrySize = read16(file_, 46);
    const uint16_t count = read16(file_, 48);
    const uint16_t namesIndex = read16(file_, 50);
    if (count == 0 || count >= kFirstReservedIndex) fail("no usable section table");
    // Larger entries are accepted: the loop steps by entrySize and reads just the fields it knows.
    if (entrySize < kSectionHeaderSize) fail("section header entries too small");
    if (namesIndex >= count) fail("section name table index out of range");
    // The cast matters: two uint16_t values would be multiplied as int, and 65000 * 65000
    // overflows that.
    if (!fitsIn(file_, tableOffset, uint64_t(count) * entrySize)) fail("section table lies outside the file");

    // Names wait for a second pass because the section holding them may stand anywhere in the
    // table.
    std::vector<uint32_t> nameOffsets;
    for (uint64_t i = 0; i < count; ++i) {
        const uint64_t header = tableOffset + i * entrySize;
        ElfSection section;
        nameOffsets.push_back(read32(file_, header));
        section.type = read32(file_, header + 4);
        section.flags = read32(file_, header + 8);
        section.offset = read32(file_, header + 16);
        section.size = read32(file_, header + 20);
        section.link = read32(file_, header + 24);
        section.info = read32(file_, header + 28);
        const uint32_t alignment = read32(file_, header + 32);
        // ELF lets both 0 and 1 mean no constraint; raising 0 to 1 keeps the power-of-two test and
        // later rounding valid.
        section.alignment = std::max(alignment, 1u);
        if (!std::has_single_bit(section.alignment)) fail("section alignment is not a power of two");
        sections_.push_back(section);
    }

    const ElfSection& names = sections_[namesIndex];
    if (names.type != elf::kSectionStrtab) fail("section name table is not a string table");
    const auto nameTable = contents(names);
    for (size_t i = 0; i < sections_.size(); ++i) sections_[i].name = readName(nameTable, nameOffsets[i]);
}

void Elf32Object::readSymbols() {
    for (size_t i = 0; i < sections_.size(); ++i) {
        if (sections_[i].type != elf::kSectionSymtab) continue;
        // Index 0 doubles as "none found", which works because ELF reserves section 0 as a null
        // entry.
        if (symbolTableIndex_ != 0) fail("more than one symbol table");
        symbolTableIndex_ = uint32_t(i);
    }
    // An object without a symbol table is accepted here and leaves symbols_ empty.
    if (symbolTableIndex_ == 0) return;

    const ElfSection& table = sections_[symbolTableIndex_];
    // Whole entries only, so the direct indexing of entries[at + 12] in the loop stays in bounds.
    if (table.size % kSymbolSize != 0) fail("symbol table size is not a multiple of 16");
    if (table.link >= sections_.size() || sections_[table.link].type != elf::kSectionStrtab)
        fail("symbol table has no string table");
    const auto entries = contents(table);
    const auto names = contents(sections_[table.link]);

    for (uint64_t at = 0; at < entries.size(); at += kSymbolSize) {
        ElfSymbol symbol;
        symbol.name = readName(names, read32(entries, at));
        symbol.value = read32(entries, at + 4);
        symbol.size = read32(entries, at + 8);
        // One byte packs both fields: 0x12 splits into bind 1 (global) and type 2 (function).
        symbol.bind = entries[at + 12] >> 4;
        symbol.type = entries[at + 12] & 0xf;
        symbol.section = read16(entries, at + 14);
        const bool special = symbol.section >= kFirstReservedIndex;
        if (special && symbol.section != elf::kAbsoluteSection && symbol.section != elf::kCommonSection)
            fail("symbol '" + symbol.name + "' uses an unsupported special section index");
        // From here on, a symbol's section is either one of the two accepted special values or a
        // valid index into sections_.
        if (!special && symbol.section >= sections_.size())
            fail("symbol '" + symbol.name + "' refers to a missing section");
        symbols_.push_back(std::move(symbol));
    }
}

std::span<const uint8_t> Elf32Object::contents(const ElfSection& section) const {
    // Such a section occupies no bytes in the file although its size may be nonzero, so callers
    // must take its extent from section.size and not from this span.
    if (section.type == elf::kSectionNobits) return {};
    if (!fitsIn(file_, section.offset, section.size)) fail("section '" + section.name + "' lies outside the file");
    return file_.subspan(section.offset, section.size);
}

std::vector<ElfRelocation> Elf32Object::relocations(const ElfSection& relSection) const {
    // Symbol numbers in the entries mean nothing against another table, so the section must link
    // to the one that was read.
    if (relSection.link != symbolTableIndex_ || symbolTableIndex_ == 0)
        fail("relocation section '" + relSection.name + "' does not use the symbol table");
    if (relSection.size % kRelocationSize != 0)
        fail("relocation section '" + relSection.name + "' size is not a multiple of 8");
    const auto entries = contents(relSection);
    std::vector<ElfRelocation> relocations;
    for (uint64_t at = 0; at < entries.size(); at += kRelocationSize) {
        // The low 8 bits are the type and the upper 24 the symbol: 0x502 means type 2 against
        // symbol 5.
        const uint32_t info = read32(entries, at + 4);
        ElfRelocation relocation{read32(entries, at), info & 0xff, info >> 8};
        // Lets callers index symbols() with relocation.symbol without a check of their own.
        if (relocation.symbol >= symbols_.size())
            fail("relocation in '" + relSection.name + "' names a missing symbol");
        relocations.push_back(relocation);
    }
    return relocations;
}

}  // namespace vexil
