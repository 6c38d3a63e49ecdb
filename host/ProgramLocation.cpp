#include "host/ProgramLocation.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

#include "host/Runtime.h"

namespace vexil {
namespace {

struct ModuleSymbols {
    guest::GuestAddr base = 0;
    uint32_t size = 0;
    std::vector<ModuleEntry> byOffset;
};

ModuleSymbols& moduleSymbols() {
    static ModuleSymbols symbols;
    return symbols;
}

std::unordered_map<guest::GuestAddr, std::string>& stubNames() {
    static std::unordered_map<guest::GuestAddr, std::string> names;
    return names;
}

std::string hex(uint32_t value, int digits = 0) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*x", digits, value);
    return text;
}

}  // namespace

void noteCommandStub(guest::GuestAddr stub, std::string_view name) { stubNames().try_emplace(stub, name); }

std::string_view commandAtStub(guest::GuestAddr stub) {
    auto found = stubNames().find(stub);
    return found == stubNames().end() ? std::string_view() : std::string_view(found->second);
}

void setModuleSymbols(guest::GuestAddr codeBase, uint32_t codeSize, std::vector<ModuleEntry> symbols) {
    std::stable_sort(symbols.begin(), symbols.end(),
                     [](const ModuleEntry& a, const ModuleEntry& b) { return a.offset < b.offset; });
    moduleSymbols() = {codeBase, codeSize, std::move(symbols)};
}

std::string describeCodeAddress(guest::GuestAddr address) {
    const ModuleSymbols& module = moduleSymbols();
    if (address < module.base || address - module.base >= module.size) return hex(address, 8);
    const uint32_t offset = address - module.base;
    std::string text = "module+" + hex(offset);
    auto after = std::upper_bound(module.byOffset.begin(), module.byOffset.end(), offset,
                                  [](uint32_t at, const ModuleEntry& symbol) { return at < symbol.offset; });
    if (after != module.byOffset.begin()) {
        const ModuleEntry& symbol = *std::prev(after);
        text += " (" + symbol.name + "+" + hex(offset - symbol.offset) + ")";
    }
    return text;
}

std::optional<std::string> programLocation() {
    auto position = runtime::cpu().position();
    if (!position) return std::nullopt;
    return describeCodeAddress(position->address);
}

std::string errorContext(std::optional<uint32_t> handle) {
    std::vector<std::string> parts;
    auto position = runtime::cpu().position();
    if (position && position->stub) {
        std::string_view command = commandAtStub(*position->stub);
        if (!command.empty()) parts.push_back("in " + std::string(command));
    }
    if (handle) parts.push_back("handle " + std::to_string(*handle));
    if (position) parts.push_back("at " + describeCodeAddress(position->address));
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
    return text;
}

}  // namespace vexil
