#include "host/Linker.h"

#include <cstring>
#include <unordered_map>

#include "host/ModuleImage.h"
#include "host/Runtime.h"
#include "host/RuntimeHost.h"
#include "host/Signature.h"

namespace vexil {
namespace {

using SymbolTable = std::unordered_map<std::string, guest::GuestAddr>;

[[noreturn]] void unableToRun() { throw LinkFailure{kUnableToRunModule, -1}; }

SymbolTable runtimeSymbols(RuntimeHost& host) {
    SymbolTable table;
    while (const char* text = host.nextSymbol()) table[linkerName(text)] = guest::GuestAddr(host.symbolValue(text));
    return table;
}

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
    if (uint64_t(offset) + 4 > code.size()) unableToRun();
    return code.data() + offset;
}

void addToField(uint8_t* field, uint32_t amount) {
    uint32_t value;
    std::memcpy(&value, field, 4);
    value += amount;
    std::memcpy(field, &value, 4);
}

}  // namespace

guest::GuestAddr linkModule(RuntimeHost& host, std::optional<std::span<const uint8_t>> bytes) {
    SymbolTable runtime = runtimeSymbols(host);
    if (!bytes) unableToRun();
    std::optional<ModuleImage> image = parseModuleImage(*bytes);
    if (!image) unableToRun();

    const guest::GuestAddr base = guest::kCodeBase;
    const uint32_t size = uint32_t(image->code.size());
    SymbolTable module;
    for (const ModuleEntry& symbol : image->symbols) {
        if (symbol.offset >= size) unableToRun();
        module[symbol.name] = base + symbol.offset;
    }

    Resolver resolver(module, runtime);
    for (const ModuleEntry& fixup : image->relativeFixups) {
        uint8_t* field = fixupField(image->code, fixup.offset);
        addToField(field, resolver.resolve(fixup.name) - (base + fixup.offset));
    }
    for (const ModuleEntry& fixup : image->absoluteFixups) {
        uint8_t* field = fixupField(image->code, fixup.offset);
        addToField(field, resolver.resolve(fixup.name));
    }

    guest::GuestCpu& cpu = runtime::cpu();
    if (uint64_t(base) + size > guest::kArenaBase) unableToRun();
    cpu.mapCodeBlock(size);
    if (size) std::memcpy(cpu.memory().writeBytes(base, size).data(), image->code.data(), size);
    runtime::setCodeBase(base);
    return base;
}

}  // namespace vexil
