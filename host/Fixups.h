// Resolving a module image's symbols and patching its fix-ups for a load address.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "guest/GuestAddress.h"
#include "host/ModuleImage.h"

namespace vexil {

constexpr const char* kUnableToRunModule = "Unable to run Vexil Basic module";
constexpr const char* kCantFindSymbol = "Can't find symbol: ";

// A link that cannot complete: the message box text, the process's exit code and, for names
// found nowhere, every such name in the order the fix-ups name them (the message is the first's).
struct LinkFailure {
    std::string message;
    int exitCode;
    std::vector<std::string> missing;
};

// Linker name -> guest address.
using SymbolTable = std::unordered_map<std::string, guest::GuestAddr>;

// The image's code with every fix-up applied for a load at `base`. Names resolve against the
// module's own symbols first, then `runtime`. Throws LinkFailure for a symbol or fix-up outside
// the code (exit -1) or names found nowhere (kExitMissingSymbol).
std::vector<uint8_t> applyFixups(const ModuleImage& image, guest::GuestAddr base, const SymbolTable& runtime);

}  // namespace vexil
