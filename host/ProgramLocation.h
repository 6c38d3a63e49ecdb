// What a report says about where the program was: the command it had called, and its place in
// the module as an offset and the nearest module symbol before it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "guest/GuestAddress.h"
#include "host/ModuleImage.h"

namespace vexil {

// Remembers the command name a stub stands for (the first name registered for it).
void noteCommandStub(guest::GuestAddr stub, std::string_view name);
// The command name of a stub, or "" for none.
std::string_view commandAtStub(guest::GuestAddr stub);

// Keeps the linked module's symbols and code range for reports (the linker's maps are emptied).
void setModuleSymbols(guest::GuestAddr codeBase, uint32_t codeSize, std::vector<ModuleEntry> symbols);

// "module+0x1a4 (__MAIN+0x24)" for an address in the linked code, "0x00012345" elsewhere.
std::string describeCodeAddress(guest::GuestAddr address);

// Where the program is now (see GuestCpu::position), described; nothing when it is not known.
std::optional<std::string> programLocation();

// The context a runtime error is reported with: "in DrawImage, handle 12, at module+0x1a4
// (__MAIN+0x24)"; each part only where known.
std::string errorContext(std::optional<uint32_t> handle);

}  // namespace vexil
