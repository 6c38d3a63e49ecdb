#include "host/Linker.h"

#include <cstring>

#include "host/ExitCodes.h"
#include "host/ModuleImage.h"
#include "host/ProgramLocation.h"
#include "host/Runtime.h"
#include "host/RuntimeHost.h"
#include "host/Signature.h"

namespace vexil {
namespace {

[[noreturn]] void unableToRun() { throw LinkFailure{kUnableToRunModule, kExitDamagedModule, {}}; }

// Walks nextSymbol until it gives null. If two texts give the same linker name, the later value
// wins.
SymbolTable runtimeSymbols(RuntimeHost& host) {
    SymbolTable table;
    while (const char* text = host.nextSymbol()) table[linkerName(text)] = guest::GuestAddr(host.symbolValue(text));
    return table;
}

}  // namespace

guest::GuestAddr linkModule(RuntimeHost& host, std::optional<std::span<const uint8_t>> bytes) {
    SymbolTable runtime = runtimeSymbols(host);
    if (!bytes) unableToRun();
    std::optional<ModuleImage> image = parseModuleImage(*bytes);
    if (!image) unableToRun();

    const guest::GuestAddr base = guest::kCodeBase;
    const std::vector<uint8_t> code = applyFixups(*image, base, runtime);
    const uint32_t size = uint32_t(code.size());

    guest::GuestCpu& cpu = runtime::cpu();
    if (uint64_t(base) + size > guest::kArenaBase) unableToRun();
    cpu.mapCodeBlock(size);
    if (size) std::memcpy(cpu.memory().writeBytes(base, size).data(), code.data(), size);
    runtime::setCodeBase(base);
    setModuleSymbols(base, size, image->symbols);
    return base;
}

}  // namespace vexil
