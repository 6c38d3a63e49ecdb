#include "host/Fixups.h"

#include <algorithm>
#include <cstring>

#include "host/ExitCodes.h"

namespace vexil {
namespace {

[[noreturn]] void unableToRun() { throw LinkFailure{kUnableToRunModule, kExitDamagedModule, {}}; }

class Resolver {
public:
    Resolver(const SymbolTable& module, const SymbolTable& runtime) : module_(module), runtime_(runtime) {}
    // A name found nowhere resolves to 0 and is remembered; the link fails once all are known.
    guest::GuestAddr resolve(const std::string& name) {
        if (auto found = module_.find(name); found != module_.end()) return found->second;
        if (auto found = runtime_.find(name); found != runtime_.end()) return found->second;
        if (std::find(missing_.begin(), missing_.end(), name) == missing_.end()) missing_.push_back(name);
        return 0;
    }
    void failOnMissing() const {
        if (!missing_.empty()) throw LinkFailure{kCantFindSymbol + missing_.front(), kExitMissingSymbol, missing_};
    }

private:
    const SymbolTable& module_;
    const SymbolTable& runtime_;
    std::vector<std::string> missing_;
};

// The four bytes a fix-up patches, which must lie inside the code block. Names missing before
// a damaged fix-up were the first failure and are what the link reports.
uint8_t* fixupField(std::vector<uint8_t>& code, uint32_t offset, const Resolver& resolver) {
    if (uint64_t(offset) + 4 > code.size()) {
        resolver.failOnMissing();
        unableToRun();
    }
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
        uint8_t* field = fixupField(code, fixup.offset, resolver);
        addToField(field, resolver.resolve(fixup.name) - (base + fixup.offset));
    }
    for (const ModuleEntry& fixup : image.absoluteFixups) {
        uint8_t* field = fixupField(code, fixup.offset, resolver);
        addToField(field, resolver.resolve(fixup.name));
    }
    resolver.failOnMissing();
    return code;
}

}  // namespace vexil
