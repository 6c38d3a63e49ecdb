/*
 * Flattens a 32-bit x86 relocatable object into one block of code and data that starts at its
 * entry, together with the symbols and fix-ups needed to link it. ModuleBuilder checks the
 * sections, gives them offsets in the block, patches references and finally exports names. The
 * order is fixed: patching needs the offsets, and exporting needs the section anchors that
 * patching collects. References within the block are settled here where possible; the rest become
 * fix-ups. Unsupported input ends in ModuleBuildError.
 */
#include "cli/tools/ElfModule.h"

#include <algorithm>
#include <bit>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cli/tools/Elf32Object.h"

namespace vexil {
namespace {

// 64 MiB, or 67108864 bytes, which also guarantees that block offsets fit in 32 bits.
constexpr uint64_t kMaxCodeSize = 64u << 20;
constexpr uint32_t kMaxAlignment = 4096;
// One opcode byte plus a four-byte displacement.
constexpr uint32_t kJumpSize = 5;
constexpr uint8_t kJumpRel32 = 0xe9;
constexpr char kEntryName[] = "__MAIN";

enum RelocationType : uint32_t {
    kRelocNone = 0,
    kReloc32 = 1,
    kRelocPc32 = 2,
    kRelocPlt32 = 4,
};

// The position in the table is the relocation number, so the two null entries must stay to keep
// later names aligned. Type 43 lies far beyond the table and is handled apart.
std::string relocationName(uint32_t type) {
    static const char* const names[] = {
        "R_386_NONE",     "R_386_32",       "R_386_PC32",      "R_386_GOT32",  "R_386_PLT32",     "R_386_COPY",
        "R_386_GLOB_DAT", "R_386_JMP_SLOT", "R_386_RELATIVE",  "R_386_GOTOFF", "R_386_GOTPC",     "R_386_32PLT",
        nullptr,          nullptr,          "R_386_TLS_TPOFF", "R_386_TLS_IE", "R_386_TLS_GOTIE", "R_386_TLS_LE",
        "R_386_TLS_GD",   "R_386_TLS_LDM",  "R_386_16",        "R_386_PC16",   "R_386_8",         "R_386_PC8",
    };
    if (type < std::size(names) && names[type]) return names[type];
    if (type == 43) return "R_386_GOT32X";
    return "relocation type " + std::to_string(type);
}

// Searches the spelled name, so R_386_GOTOFF gets the -fno-pic advice without a list of type
// numbers.
std::string hintFor(uint32_t type) {
    const std::string name = relocationName(type);
    if (name.find("GOT") != std::string::npos) return " (compile with -fno-pic)";
    if (name.find("TLS") != std::string::npos) return " (thread-local storage is not supported)";
    return "";
}

// Notes and unwind tables are left out even when marked for loading; relocations that patch them
// are skipped later because they have no offset.
bool isDropped(const ElfSection& section) {
    return section.type == elf::kSectionNote || section.name.starts_with(".note") ||
           section.name.starts_with(".eh_frame");
}

// Sections without the alloc flag, such as symbol tables and debug information, do not occupy
// memory at run time and so get no place in the block.
bool isLaidOut(const ElfSection& section) { return (section.flags & elf::kFlagAlloc) && !isDropped(section); }

// Assembles the bytes explicitly, so the result does not depend on the host's byte order. The
// caller must ensure that four bytes exist at this offset; store32 needs the same.
int32_t load32(const std::vector<uint8_t>& code, uint64_t at) {
    return int32_t(uint32_t(code[at]) | uint32_t(code[at + 1]) << 8 | uint32_t(code[at + 2]) << 16 |
                   uint32_t(code[at + 3]) << 24);
}

void store32(std::vector<uint8_t>& code, uint64_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) code[at + i] = uint8_t(value >> (8 * i));
}

// Works only for powers of two: 13 with alignment 8 gives 20 & ~7 = 16. Callers check this before
// passing an alignment.
uint64_t alignUp(uint64_t value, uint32_t alignment) { return (value + alignment - 1) & ~uint64_t(alignment - 1); }

// Where a relocation's symbol ends up.
struct Placement {
    // Undefined is left to the linker by name, InBlock moves with the module, and Absolute is a
    // fixed number wherever the module is loaded.
    enum Kind { Undefined, InBlock, Absolute } kind;
    uint32_t value = 0;  // block offset or absolute value
    std::string anchor;  // InBlock: module symbol at or before the target
    // Block offset of the anchor. An absolute reference stores its distance from here, as the
    // linker adds the anchor's address.
    uint32_t anchorOffset = 0;
    // Marks a ".sec.<index>" anchor, which the object does not define and which must therefore be
    // added to the exports.
    bool anchorIsSectionStart = false;
};

class ModuleBuilder {
public:
    explicit ModuleBuilder(std::span<const uint8_t> file) : elf_(file) {}

    // Good for one call, since the finished image is moved out.
    ModuleImage build() {
        checkSections();
        layOut(findEntry());
        applyRelocations();
        exportSymbols();
        return std::move(image_);
    }

private:
    // Looks only at sections that will be placed, so odd types elsewhere in the object do no harm.
    void checkSections() {
        for (const ElfSection& section : elf_.sections()) {
            if (!isLaidOut(section)) continue;
            if (section.flags & elf::kFlagTls)
                fail("thread-local storage is not supported (section '" + section.name + "')");
            if (section.type != elf::kSectionProgbits && section.type != elf::kSectionNobits)
                fail("section '" + section.name + "' of type " + std::to_string(section.type) +
                     " cannot be placed in a module");
            if (section.alignment > kMaxAlignment) fail("section '" + section.name + "' needs alignment above 4096");
        }
    }

    const ElfSymbol& findEntry() const {
        for (const ElfSymbol& symbol : elf_.symbols()) {
            // An undefined __MAIN is a mere reference and is passed over in search of a
            // definition.
            if (symbol.name != kEntryName || symbol.section == elf::kUndefinedSection) continue;
            if (symbol.bind == elf::kBindLocal) fail("__MAIN must be a global function, not static");
            // The size test must come first: absolute and common symbols carry indexes such as
            // 0xfff1 that would read outside the section list.
            if (symbol.section >= elf_.sections().size() ||
                elf_.sections()[symbol.section].type != elf::kSectionProgbits ||
                !isLaidOut(elf_.sections()[symbol.section]))
                fail("__MAIN is not defined in a code section");
            if (symbol.value >= elf_.sections()[symbol.section].size) fail("__MAIN lies outside its section");
            return symbol;
        }
        fail("no __MAIN entry function");
    }

    void layOut(const ElfSymbol& entry) {
        const auto& sections = elf_.sections();
        sectionOffsets_.assign(sections.size(), std::nullopt);
        // With __MAIN at the start of its section, that section lands at offset 0 and needs no
        // jump. Otherwise room for a jump is kept in front.
        uint64_t end = entry.value == 0 ? 0 : kJumpSize;
        auto reserve = [&](uint64_t size, uint32_t alignment) {
            const uint64_t start = alignUp(end, alignment);
            end = start + size;
            // Checked after each reservation, so the 64-bit sum cannot wrap and the narrowing cast
            // below loses nothing.
            if (end > kMaxCodeSize) fail("module code would exceed 64 MiB");
            return uint32_t(start);
        };
        auto place = [&](uint32_t index) {
            sectionOffsets_[index] = reserve(sections[index].size, sections[index].alignment);
        };

        // The entry's section goes first, so that __MAIN is at offset 0 or reached by the jump
        // there.
        place(entry.section);
        // Sections with stored bytes come before zero-filled ones, and common symbols follow both.
        for (uint32_t type : {elf::kSectionProgbits, elf::kSectionNobits}) {
            for (uint32_t i = 0; i < sections.size(); ++i) {
                if (i != entry.section && sections[i].type == type && isLaidOut(sections[i])) place(i);
            }
        }
        for (uint32_t i = 0; i < elf_.symbols().size(); ++i) {
            const ElfSymbol& symbol = elf_.symbols()[i];
            if (symbol.section != elf::kCommonSection) continue;
            // For a common symbol the value field holds its alignment.
            const uint32_t alignment = std::max(symbol.value, 1u);
            if (!std::has_single_bit(alignment) || alignment > kMaxAlignment)
                fail("common symbol '" + symbol.name + "' has a bad alignment");
            commonOffsets_[i] = reserve(symbol.size, alignment);
        }

        // The zero fill is the initial content of uninitialised sections and common symbols, so
        // only stored bytes are copied below.
        image_.code.assign(end, 0);
        for (uint32_t i = 0; i < sections.size(); ++i) {
            if (!sectionOffsets_[i] || sections[i].type != elf::kSectionProgbits) continue;
            const auto bytes = elf_.contents(sections[i]);
            std::copy(bytes.begin(), bytes.end(), image_.code.begin() + *sectionOffsets_[i]);
        }
        const uint32_t entryOffset = *sectionOffsets_[entry.section] + entry.value;
        // The displacement counts from the end of the jump. With __MAIN at 32 in a section aligned
        // to 16, the section starts at 16, the entry is at 48 and the stored value is 43, since 5
        // + 43 = 48.
        if (entryOffset != 0) {
            image_.code[0] = kJumpRel32;
            store32(image_.code, 1, entryOffset - kJumpSize);
        }
    }

    // Section symbols usually have no name of their own, so messages show the name of their
    // section instead.
    std::string label(const ElfSymbol& symbol) const {
        if (symbol.type == elf::kTypeSection && symbol.section < elf_.sections().size())
            return elf_.sections()[symbol.section].name;
        return symbol.name;
    }

    Placement resolve(uint32_t index) const {
        const ElfSymbol& symbol = elf_.symbols()[index];
        if (symbol.section == elf::kUndefinedSection) {
            // The unnamed null symbol stands for "no symbol" and counts as the number 0, leaving
            // just the addend.
            if (symbol.name.empty()) return {Placement::Absolute, 0, {}, 0, false};
            return {Placement::Undefined, 0, {}, 0, false};
        }
        if (symbol.section == elf::kAbsoluteSection) return {Placement::Absolute, symbol.value, {}, 0, false};
        if (symbol.section == elf::kCommonSection) {
            // Common symbols are exported, so they can anchor themselves.
            const uint32_t offset = commonOffsets_.at(index);
            return {Placement::InBlock, offset, symbol.name, offset, false};
        }
        const ElfSection& section = elf_.sections()[symbol.section];
        const auto& sectionOffset = sectionOffsets_[symbol.section];
        if (!sectionOffset)
            fail("symbol '" + label(symbol) + "' lies in section '" + section.name +
                 "', which is not part of the module");
        // A value equal to the size is allowed, because code may refer to the address just past
        // the end of an object.
        if (symbol.value > section.size) fail("symbol '" + label(symbol) + "' lies outside its section");
        // For a section 3 placed at 64, a symbol at 8 resolves to value 72 with anchor ".sec.3" at
        // 64. Anchoring on the section serves static symbols too, which are not exported.
        return {Placement::InBlock, *sectionOffset + symbol.value, ".sec." + std::to_string(symbol.section),
                *sectionOffset, true};
    }

    void applyRelocations() {
        for (const ElfSection& section : elf_.sections()) {
            if (section.type != elf::kSectionRel && section.type != elf::kSectionRela) continue;
            if (section.info >= elf_.sections().size())
                fail("relocation section '" + section.name + "' targets a missing section");
            const ElfSection& target = elf_.sections()[section.info];
            const auto& targetOffset = sectionOffsets_[section.info];
            // Tested before the RELA check, so relocations for debug data or other unplaced
            // sections are ignored in either format.
            if (!targetOffset) continue;
            if (section.type == elf::kSectionRela) fail("RELA relocations ('" + section.name + "') are not supported");
            // These sections have no stored bytes, so there is no addend to read or content to
            // patch.
            if (target.type == elf::kSectionNobits)
                fail("relocations against the uninitialised section '" + target.name + "'");
            for (const ElfRelocation& relocation : elf_.relocations(section)) apply(relocation, target, *targetOffset);
        }
    }

    void apply(const ElfRelocation& relocation, const ElfSection& target, uint32_t targetOffset) {
        if (relocation.type == kRelocNone) return;
        const ElfSymbol& symbol = elf_.symbols()[relocation.symbol];
        const bool absolute = relocation.type == kReloc32;
        const bool relative = relocation.type == kRelocPc32 || relocation.type == kRelocPlt32;
        if (!absolute && !relative)
            fail("unsupported relocation " + relocationName(relocation.type) + " against '" + label(symbol) + "' in '" +
                 target.name + "'" + hintFor(relocation.type));
        // Widened to 64 bits so that a huge offset cannot wrap past the test. A section of 10
        // bytes allows offsets up to 6.
        if (uint64_t(relocation.offset) + 4 > target.size) fail("relocation outside section '" + target.name + "'");

        const uint32_t place = targetOffset + relocation.offset;
        // REL entries keep the addend in the field being patched, so it must be read before the
        // field is overwritten.
        const int32_t addend = load32(image_.code, place);
        const Placement placement = resolve(relocation.symbol);
        switch (placement.kind) {
            // The field keeps its addend, and the fix-up records which name belongs there and
            // whether its address or its distance is wanted.
            case Placement::Undefined:
                (absolute ? image_.absoluteFixups : image_.relativeFixups).push_back({symbol.name, place});
                return;
            case Placement::Absolute:
                // The distance to a fixed address depends on where the module is loaded, which is
                // unknown here.
                if (relative) fail("PC-relative reference to the absolute symbol '" + label(symbol) + "'");
                store32(image_.code, place, placement.value + addend);
                return;
            case Placement::InBlock:
                if (relative) {
                    // Both ends move together, so the distance is final and needs no fix-up.
                    // Target 72, place 20 and addend -4 store 48; counted from the field's end at
                    // 24, that reaches 72.
                    store32(image_.code, place, placement.value + addend - place);
                } else {
                    // With value 72, anchor offset 64 and addend 4 this stores 12, to which the
                    // fix-up adds the address of the anchor.
                    store32(image_.code, place, placement.value - placement.anchorOffset + addend);
                    image_.absoluteFixups.push_back({placement.anchor, place});
                    // Repeated references to one section add a single anchor, as emplace ignores a
                    // key already in the map.
                    if (placement.anchorIsSectionStart)
                        sectionAnchors_.emplace(placement.anchor, placement.anchorOffset);
                }
                return;
        }
    }

    // A symbol must name an existing byte, so one just past the last byte is refused although
    // resolve accepts it.
    void exportSymbol(const std::string& name, uint32_t offset) {
        if (offset >= image_.code.size())
            fail("symbol '" + name + "' lies at the end of the module and cannot be named");
        image_.symbols.push_back({name, offset});
    }

    void exportSymbols() {
        // Offset 0 is right in both layouts, being either the function or the jump to it. The loop
        // skips the name so that it is not exported twice.
        exportSymbol(kEntryName, 0);
        for (uint32_t i = 0; i < elf_.symbols().size(); ++i) {
            const ElfSymbol& symbol = elf_.symbols()[i];
            if (symbol.bind == elf::kBindLocal || symbol.name.empty() || symbol.name == kEntryName ||
                symbol.type == elf::kTypeSection || symbol.type == elf::kTypeFile ||
                symbol.section == elf::kUndefinedSection || symbol.section == elf::kAbsoluteSection)
                continue;
            // The common test must stay first, because the common marker is no valid index into
            // sectionOffsets_. Globals in dropped sections are left out silently.
            if (symbol.section != elf::kCommonSection && !sectionOffsets_[symbol.section]) continue;
            exportSymbol(symbol.name, resolve(i).value);
        }
        // Exports just the anchors that absolute fix-ups use, so those fix-ups find their names in
        // the module itself.
        for (const auto& [name, offset] : sectionAnchors_) exportSymbol(name, offset);
    }

    [[noreturn]] static void fail(const std::string& message) { throw ModuleBuildError(message); }

    Elf32Object elf_;
    ModuleImage image_;
    // Indexed by section number; an empty entry means the section is not part of the module.
    std::vector<std::optional<uint32_t>> sectionOffsets_;
    std::map<uint32_t, uint32_t> commonOffsets_;      // symbol index -> block offset
    std::map<std::string, uint32_t> sectionAnchors_;  // ".sec.<index>" -> block offset
};

}  // namespace

ModuleImage moduleFromElfObject(std::span<const uint8_t> elfFile) { return ModuleBuilder(elfFile).build(); }

}  // namespace vexil
