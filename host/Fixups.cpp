/*
 * Turns a parsed module image into code bytes for one load address. The module's own symbols
 * become addresses first, since fix-ups may name them; then each fix-up's name is resolved and the
 * result added to four bytes of the code. The work happens on a copy, so the image stays unchanged
 * when a LinkFailure is thrown midway.
 */
#include "host/Fixups.h"

#include <cstring>

namespace vexil {
namespace {

[[noreturn]] void unableToRun() { throw LinkFailure{kUnableToRunModule, -1}; }

class Resolver {
public:
    Resolver(const SymbolTable& module, const SymbolTable& runtime) : module_(module), runtime_(runtime) {}
    guest::GuestAddr resolve(const std::string& name) const {
        if (auto found = module_.find(name); found != module_.end()) return found->second;
        if (auto found = runtime_.find(name); found != runtime_.end()) return found->second;
        throw LinkFailure{kCantFindSymbol + name, 0};
    }

private:
    const SymbolTable& module_;
    const SymbolTable& runtime_;
};

// The four bytes a fix-up patches, which must lie inside the code block.
uint8_t* fixupField(std::vector<uint8_t>& code, uint32_t offset) {
    // Widened to 64 bits because offset 0xFFFFFFFE plus 4 would wrap to 2 and pass the check.
    if (uint64_t(offset) + 4 > code.size()) unableToRun();
    return code.data() + offset;
}

// Adds to the value already stored, so an addend in the code survives. memcpy is used because a
// field may lie at an unaligned address.
void addToField(uint8_t* field, uint32_t amount) {
    uint32_t value;
    std::memcpy(&value, field, 4);
    value += amount;
    std::memcpy(field, &value, 4);
}

}  // namespace

std::vector<uint8_t> applyFixups(const ModuleImage& image, guest::GuestAddr base, const SymbolTable& runtime) {
    std::vector<uint8_t> code = image.code;
    SymbolTable module;
    for (const ModuleEntry& symbol : image.symbols) {
        if (symbol.offset >= code.size()) unableToRun();
        module[symbol.name] = base + symbol.offset;
    }

    Resolver resolver(module, runtime);
    for (const ModuleEntry& fixup : image.relativeFixups) {
        uint8_t* field = fixupField(code, fixup.offset);
        // The distance from the field itself to the target: base 0x1000, offset 0x10 and target
        // 0x1050 add 0x40. A stored -4 then gives 0x3C, counted from the field's end.
        addToField(field, resolver.resolve(fixup.name) - (base + fixup.offset));
    }
    for (const ModuleEntry& fixup : image.absoluteFixups) {
        uint8_t* field = fixupField(code, fixup.offset);
        addToField(field, resolver.resolve(fixup.name));
    }
    return code;
}

}  // namespace vexil
